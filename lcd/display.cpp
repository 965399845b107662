#include "device/device_window.h"
#include "lcd/segments.h"

namespace chompalot {

using namespace seg;

namespace {

// Shows the first `lit` of three segments and hides the rest; other counts leave them alone.
void showCount(ControlTable& controls, const ControlId (&group)[4], int32_t lit)
{
    if (lit < 0 || lit > 3)
        return;
    for (int i = 1; i <= 3; ++i)
        controls.setVisible(group[i], i <= lit);
}

} // namespace

void TForm1::MostraMiss() { showCount(controls, ImmMiss, g.NumMiss); }

void TForm1::MostraDente(int32_t lane) { showCount(controls, ImmDente[lane], g.Denti[lane]); }

void TForm1::MostraLingua()
{
    for (int lane = 1; lane <= 3; ++lane)
        controls.setVisible(ImmLingua[lane], lane == g.PosLingua);
}

void TForm1::MostraOmino()
{
    for (int lane = 1; lane <= 3; ++lane)
        controls.setVisible(ImmOmino[lane], lane == g.PosOmino);
}

void TForm1::MostraNemico(int32_t pose)
{
    for (int lane = 1; lane <= 3; ++lane) {
        const bool here = lane == g.PosNemico;
        controls.setVisible(ImmNemico[lane][1], here);
        controls.setVisible(ImmNemico[lane][2], here && pose == 1);
        controls.setVisible(ImmNemico[lane][3], here && pose != 1);
    }
}

void TForm1::MostraTuttoMiss(bool visible)
{
    for (int i = 1; i <= 3; ++i)
        controls.setVisible(ImmMiss[i], visible);
}

void TForm1::MostraTuttoNemico(bool visible)
{
    for (int lane = 1; lane <= 3; ++lane)
        for (int part = 1; part <= 3; ++part)
            controls.setVisible(ImmNemico[lane][part], visible);
}

void TForm1::MostraTuttoDenti(bool visible)
{
    for (int lane = 1; lane <= 3; ++lane)
        for (int piece = 1; piece <= 3; ++piece)
            controls.setVisible(ImmDente[lane][piece], visible);
}

void TForm1::MostraTuttoLingua(bool visible)
{
    for (int lane = 1; lane <= 3; ++lane)
        controls.setVisible(ImmLingua[lane], visible);
}

void TForm1::MostraTuttoOcchio(bool visible)
{
    for (int i = 1; i <= 5; ++i)
        controls.setVisible(ImmOcchio[i], visible);
}

void TForm1::MostraTuttoOmino(bool visible)
{
    for (int lane = 1; lane <= 3; ++lane)
        controls.setVisible(ImmOmino[lane], visible);
}

void TForm1::MostraTuttoSparo(bool visible)
{
    for (int lane = 1; lane <= 3; ++lane)
        for (int step = 1; step <= 4; ++step)
            controls.setVisible(ImmSparo[lane][step], visible);
}

void TForm1::PulisciSchermo()
{
    MostraTuttoMiss(false);
    MostraTuttoNemico(false);
    MostraTuttoDenti(false);
    MostraTuttoLingua(false);
    MostraTuttoOcchio(false);
    MostraTuttoOmino(false);
    MostraTuttoSparo(false);
}

void TForm1::TrasformaScore(int32_t& n)
{
    if (n > 9990) {
        n -= 10000;
        (g.Gioco == 1 ? g.RecordA : g.RecordB) = 9990;
        // A game that passes the last score has made a record of 9990, and it
        // lasts beyond the run as a game over's would. A stored high score
        // above 9990 that is only being shown is lowered here in memory alone.
        if (&n == &g.Punteggio)
            writeIntegerIfHigher(store_, g.Gioco == 1 ? "HiScoreA" : "HiScoreB", 9990);
    }
    const auto glyph = [this](int position, int32_t digit) { controls.setPicture(PosCifra[position], ImmCifra[digit]); };
    const auto blank = [this](int position) { controls.setPicture(PosCifra[position], std::nullopt); };

    // Only a hand-edited store can bring a negative number here, or one still
    // past four digits: the first shows dark, the second its last four digits.
    if (n < 0) {
        for (int position = 1; position <= 4; ++position)
            blank(position);
        return;
    }
    if (n < 10) {
        blank(1);
        blank(2);
        blank(3);
        glyph(4, n);
    }
    if (n >= 10 && n < 100) {
        blank(1);
        blank(2);
        glyph(3, n / 10);
        glyph(4, n % 10);
    }
    if (n > 90 && n < 1000) {
        blank(1);
        glyph(2, n / 100);
        glyph(3, (n / 10) % 10);
        glyph(4, n % 10);
    }
    if (n > 990) {
        glyph(1, (n / 1000) % 10);
        glyph(2, (n / 100) % 10);
        glyph(3, (n / 10) % 10);
        glyph(4, n % 10);
    }
}

} // namespace chompalot
