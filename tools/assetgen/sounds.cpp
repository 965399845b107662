#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>

namespace chompalot::assetgen {

namespace {

struct Note {
    double startHz, endHz; // a glide from one pitch to the other; 0 is a rest
    double milliseconds;
};

// A square wave at the buzzer's loudness, each note faded in and out over a
// few milliseconds so that it starts and stops without a click.
std::vector<uint8_t> play(std::initializer_list<Note> notes)
{
    constexpr double kAmplitude = 44;
    constexpr double kFadeSeconds = 0.003;
    std::vector<uint8_t> out;
    for (const Note& note : notes) {
        const int count = static_cast<int>(std::lround(note.milliseconds * kSampleRate / 1000));
        const int fade = static_cast<int>(kFadeSeconds * kSampleRate);
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (note.startHz > 0) {
                const double hz = note.startHz + (note.endHz - note.startHz) * i / count;
                phase += hz / kSampleRate;
                const double envelope =
                    std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
                value = (phase - std::floor(phase) < 0.5 ? 1 : -1) * kAmplitude * std::max(0.0, envelope);
            }
            out.push_back(static_cast<uint8_t>(std::lround(128 + value)));
        }
    }
    return out;
}

Note tone(double hz, double milliseconds) { return {hz, hz, milliseconds}; }
Note rest(double milliseconds) { return {0, 0, milliseconds}; }

} // namespace

std::vector<uint8_t> deviceSound(Sample sample)
{
    switch (sample) {
    case Sample::Start:
        return play({tone(1047, 90), rest(20), tone(1319, 90), rest(20), tone(1568, 90), rest(20), tone(2093, 180)});
    case Sample::Shoot: return play({{3136, 2349, 60}});
    case Sample::Enemy: return play({tone(880, 40)});
    case Sample::Miss: return play({{466, 311, 150}});
    case Sample::Over:
        return play({tone(1568, 150), rest(20), tone(1319, 150), rest(20), tone(1047, 150), rest(20), tone(784, 150),
                     rest(20), tone(523, 300)});
    }
    return {};
}

} // namespace chompalot::assetgen
