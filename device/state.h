#pragma once

#include <array>
#include <cstdint>

namespace chompalot {

// The game's and the watch's whole state: plain variables shared by the device
// window's handlers. Lanes (1 … 3) and games (1 … 2) index from 1.
struct GameState {
    int32_t Modo = 0;
    int32_t Gioco = 0;
    bool InGioco = false;
    bool TastoPremuto = false;
    bool ComandiAttivi = false;
    bool SparoPronto = false;
    int32_t Punteggio = 0;
    int32_t RecordA = 0;
    int32_t RecordB = 0;
    int32_t PosOmino = 0;
    int32_t PosLingua = 0;
    int32_t PosNemico = 0;
    int32_t CorsiaSparo = 0;
    int32_t NumMiss = 0;
    std::array<int32_t, 4> Denti{}; // [1 … 3]
    int32_t FaseAvvio = 0;
    int32_t FaseSparo = 0;
    int32_t FaseNemico = 0;
    int32_t FaseHit = 0;
    int32_t FaseMiss = 0;
    int32_t FaseOver = 0;
    int32_t FaseBonus = 0;
    // Step intervals in ms: [game 1 … 2][0 shot, 1 … 10 enemy speed bands].
    std::array<std::array<int32_t, 11>, 3> Velocita{};
};

} // namespace chompalot
