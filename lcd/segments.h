#pragma once

#include "device/controls.h"

namespace chompalot {

// The segment tables; lanes, pieces and steps index from 1, as the game counts them.
namespace seg {

using C = ControlId;

inline constexpr C PosCifra[6] = {C::Im_NumPos1, C::Im_NumPos1, C::Im_NumPos2, C::Im_NumPos3, C::Im_NumPos4, C::Im_NumPos5};

// 0 … 9 the large digits, 10 … 19 the small ones.
inline constexpr C ImmCifra[20] = {
    C::Im_Num0,  C::Im_Num1,  C::Im_Num2,  C::Im_Num3,  C::Im_Num4,  C::Im_Num5,  C::Im_Num6,
    C::Im_Num7,  C::Im_Num8,  C::Im_Num9,  C::Im_Num0S, C::Im_Num1S, C::Im_Num2S, C::Im_Num3S,
    C::Im_Num4S, C::Im_Num5S, C::Im_Num6S, C::Im_Num7S, C::Im_Num8S, C::Im_Num9S,
};

inline constexpr C ImmMiss[4] = {C::Im_Miss1, C::Im_Miss1, C::Im_Miss2, C::Im_Miss3};
inline constexpr C ImmLingua[4] = {C::Im_Lingua1, C::Im_Lingua1, C::Im_Lingua2, C::Im_Lingua3};
inline constexpr C ImmOmino[4] = {C::Im_Omino1, C::Im_Omino1, C::Im_Omino2, C::Im_Omino3};
inline constexpr C ImmOcchio[6] = {C::Im_Occhio1, C::Im_Occhio1, C::Im_Occhio2, C::Im_Occhio3, C::Im_Lacrime1, C::Im_Lacrime2};

// [lane][part]: parts 1, 2, 3 are the body A and the pose parts B and C.
inline constexpr C ImmNemico[4][4] = {
    {},
    {C::Im_Nemico1A, C::Im_Nemico1A, C::Im_Nemico1B, C::Im_Nemico1C},
    {C::Im_Nemico2A, C::Im_Nemico2A, C::Im_Nemico2B, C::Im_Nemico2C},
    {C::Im_Nemico3A, C::Im_Nemico3A, C::Im_Nemico3B, C::Im_Nemico3C},
};

// [lane][piece]: pieces 1, 2, 3 are C (eaten last), B and A (eaten first).
inline constexpr C ImmDente[4][4] = {
    {},
    {C::Im_Dente1C, C::Im_Dente1C, C::Im_Dente1B, C::Im_Dente1A},
    {C::Im_Dente2C, C::Im_Dente2C, C::Im_Dente2B, C::Im_Dente2A},
    {C::Im_Dente3C, C::Im_Dente3C, C::Im_Dente3B, C::Im_Dente3A},
};

// [lane][step]: steps 1 … 4 are A (lowest) to D (highest).
inline constexpr C ImmSparo[4][5] = {
    {},
    {C::Im_Sparo1A, C::Im_Sparo1A, C::Im_Sparo1B, C::Im_Sparo1C, C::Im_Sparo1D},
    {C::Im_Sparo2A, C::Im_Sparo2A, C::Im_Sparo2B, C::Im_Sparo2C, C::Im_Sparo2D},
    {C::Im_Sparo3A, C::Im_Sparo3A, C::Im_Sparo3B, C::Im_Sparo3C, C::Im_Sparo3D},
};

} // namespace seg
} // namespace chompalot
