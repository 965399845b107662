/*
 * Describes the controls of the device window and holds what each one currently shows. One macro
 * list gives both the ids and the fixed facts about each control, so an id's number is also its
 * row in the info table, its slot in the states and its bit in the touched set. ControlInfo never
 * changes, while ControlTable carries the visibility and picture that change as the program runs.
 * Setters write a state and mark the control; a reader takes the marks, which clears them, and
 * then looks up the marked states.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chompalot {

// None means that the control has no picture of its own: it starts empty and shows one only after
// setPicture lends it another control's.
enum class PictureKind : uint8_t { None, Photo, OneBit };
enum class CursorShape : uint8_t { Arrow, Hand, Help };

// The device window's picture controls in drawing order, bottom to top:
// name, left, top, width, height, stored picture, transparent, visible at creation.
#define CHOMPALOT_CONTROLS(X)                                   \
    X(Im_Base, 0, 0, 311, 578, Photo, false, true)              \
    X(Puls_Set, 58, 242, 38, 18, None, false, true)             \
    X(Puls_GameA, 114, 244, 33, 14, Photo, false, true)         \
    X(Puls_GameB, 166, 244, 32, 14, Photo, false, true)         \
    X(Puls_Time, 219, 244, 32, 14, Photo, false, true)          \
    X(Puls_Fire, 67, 488, 38, 26, Photo, false, true)           \
    X(Puls_Left, 149, 488, 38, 25, Photo, false, true)          \
    X(Puls_Right, 207, 489, 39, 26, Photo, false, true)         \
    X(Im_GameA, 112, 306, 7, 5, OneBit, true, true)             \
    X(Im_GameB, 121, 306, 7, 5, OneBit, true, true)             \
    X(Im_Time1, 132, 306, 15, 5, OneBit, true, true)            \
    X(Im_Time2, 149, 306, 16, 5, OneBit, true, true)            \
    X(Im_Alarm, 166, 306, 12, 5, OneBit, true, true)            \
    X(Im_Date, 179, 306, 13, 5, OneBit, true, true)             \
    X(Im_Chrono, 194, 306, 10, 5, OneBit, true, true)           \
    X(Im_Nota, 110, 316, 7, 8, OneBit, true, true)              \
    X(Im_Campana, 110, 325, 7, 8, OneBit, true, true)           \
    X(Im_NumPos1, 122, 316, 12, 17, None, true, true)           \
    X(Im_NumPos2, 136, 316, 12, 17, None, true, true)           \
    X(Im_TimePP, 150, 320, 4, 9, OneBit, true, true)            \
    X(Im_NumPos3, 157, 316, 12, 17, None, true, true)           \
    X(Im_NumPos4, 171, 316, 12, 17, None, true, true)           \
    X(Im_NumPos5, 186, 319, 8, 14, None, true, true)            \
    X(Im_TimeAM, 196, 316, 11, 7, OneBit, true, true)           \
    X(Im_TimePM, 197, 326, 10, 7, OneBit, true, true)           \
    X(Im_Miss1, 181, 336, 8, 10, OneBit, true, true)            \
    X(Im_Miss2, 192, 336, 8, 10, None, true, true)              \
    X(Im_Miss3, 202, 336, 8, 10, None, true, true)              \
    X(Im_Dente1C, 127, 350, 7, 9, OneBit, true, true)           \
    X(Im_Dente1B, 129, 354, 6, 8, OneBit, true, true)           \
    X(Im_Dente1A, 131, 358, 5, 6, OneBit, true, true)           \
    X(Im_Dente2C, 144, 343, 10, 4, OneBit, true, true)          \
    X(Im_Dente2B, 144, 347, 10, 4, OneBit, true, true)          \
    X(Im_Dente2A, 146, 351, 8, 5, OneBit, true, true)           \
    X(Im_Dente3C, 168, 345, 9, 8, OneBit, true, true)           \
    X(Im_Dente3B, 168, 349, 7, 7, OneBit, true, true)           \
    X(Im_Dente3A, 167, 352, 7, 6, OneBit, true, true)           \
    X(Im_Nemico1A, 136, 348, 9, 18, OneBit, true, true)         \
    X(Im_Nemico1B, 143, 364, 4, 4, OneBit, true, true)          \
    X(Im_Nemico1C, 135, 364, 8, 7, OneBit, true, true)          \
    X(Im_Nemico2A, 150, 348, 13, 14, OneBit, true, true)        \
    X(Im_Nemico2B, 156, 363, 4, 4, OneBit, true, true)          \
    X(Im_Nemico2C, 148, 363, 9, 3, OneBit, true, true)          \
    X(Im_Nemico3A, 170, 359, 19, 12, OneBit, true, true)        \
    X(Im_Nemico3B, 175, 366, 4, 4, OneBit, true, true)          \
    X(Im_Nemico3C, 164, 365, 9, 6, OneBit, true, true)          \
    X(Im_Occhio2, 197, 374, 2, 2, OneBit, false, true)          \
    X(Im_Occhio1, 196, 372, 11, 13, OneBit, true, true)         \
    X(Im_Occhio3, 197, 377, 7, 5, OneBit, true, true)           \
    X(Im_Lacrime1, 189, 359, 18, 11, OneBit, true, true)        \
    X(Im_Lacrime2, 188, 348, 24, 14, OneBit, true, true)        \
    X(Im_Lingua1, 126, 392, 25, 14, OneBit, true, true)         \
    X(Im_Lingua2, 148, 391, 20, 15, OneBit, true, true)         \
    X(Im_Lingua3, 170, 391, 22, 14, OneBit, true, true)         \
    X(Im_Omino1, 114, 401, 31, 40, OneBit, true, true)          \
    X(Im_Omino2, 115, 413, 60, 31, OneBit, true, true)          \
    X(Im_Omino3, 113, 409, 94, 39, OneBit, true, true)          \
    X(Im_Sparo1A, 135, 407, 8, 4, OneBit, true, true)           \
    X(Im_Sparo1B, 135, 386, 11, 5, OneBit, true, true)          \
    X(Im_Sparo1C, 135, 379, 12, 6, OneBit, true, true)          \
    X(Im_Sparo1D, 134, 372, 13, 6, OneBit, true, true)          \
    X(Im_Sparo2A, 153, 407, 9, 5, OneBit, true, true)           \
    X(Im_Sparo2B, 152, 384, 12, 6, OneBit, true, true)          \
    X(Im_Sparo2C, 151, 377, 12, 6, OneBit, true, true)          \
    X(Im_Sparo2D, 151, 369, 12, 7, OneBit, true, true)          \
    X(Im_Sparo3A, 175, 406, 10, 4, OneBit, true, true)          \
    X(Im_Sparo3B, 171, 384, 11, 6, OneBit, true, true)          \
    X(Im_Sparo3C, 170, 378, 11, 6, OneBit, true, true)          \
    X(Im_Sparo3D, 168, 371, 13, 7, OneBit, true, true)          \
    X(Im_Num0, 0, 520, 12, 17, OneBit, false, false)            \
    X(Im_Num1, 16, 520, 12, 17, OneBit, false, false)           \
    X(Im_Num2, 32, 520, 12, 17, OneBit, false, false)           \
    X(Im_Num3, 48, 520, 12, 17, OneBit, false, false)           \
    X(Im_Num4, 64, 520, 12, 17, OneBit, false, false)           \
    X(Im_Num5, 80, 520, 12, 17, OneBit, false, false)           \
    X(Im_Num6, 96, 520, 12, 17, OneBit, false, false)           \
    X(Im_Num7, 112, 520, 12, 17, OneBit, false, false)          \
    X(Im_Num8, 128, 520, 12, 17, OneBit, false, false)          \
    X(Im_Num9, 144, 520, 12, 17, OneBit, false, false)          \
    X(Im_Num0S, 0, 544, 8, 14, OneBit, false, false)            \
    X(Im_Num1S, 16, 544, 8, 14, OneBit, false, false)           \
    X(Im_Num2S, 32, 544, 8, 14, OneBit, false, false)           \
    X(Im_Num3S, 48, 544, 8, 14, OneBit, false, false)           \
    X(Im_Num4S, 64, 544, 8, 14, OneBit, false, false)           \
    X(Im_Num5S, 80, 544, 8, 14, OneBit, false, false)           \
    X(Im_Num6S, 96, 544, 8, 14, OneBit, false, false)           \
    X(Im_Num7S, 112, 544, 8, 14, OneBit, false, false)          \
    X(Im_Num8S, 128, 544, 8, 14, OneBit, false, false)          \
    X(Im_Num9S, 144, 544, 8, 14, OneBit, false, false)          \
    X(Im_BaseTop, 96, 304, 121, 145, None, false, true)

// The values follow the rows of the list, from Im_Base at 0. Callers loop over runs of neighbours,
// such as Im_Sparo1A to Im_Sparo3D, so a row added inside a run joins those loops and a row moved
// out of it leaves them. Moving a row also changes the drawing order.
enum class ControlId : uint8_t {
#define CHOMPALOT_CONTROL_ENUM(name, l, t, w, h, pic, tr, vis) name,
    CHOMPALOT_CONTROLS(CHOMPALOT_CONTROL_ENUM)
#undef CHOMPALOT_CONTROL_ENUM
};

// Counts from the last row, so Im_BaseTop must stay at the end of the list: it has the value 89,
// which makes 90 controls. A row added after it would fall outside every array sized by this
// count.
inline constexpr int kControlCount = static_cast<int>(ControlId::Im_BaseTop) + 1;

struct Rect {
    int left, top, width, height;
    // The right and bottom edges are outside, so controls that touch do not share a pixel.
    // Puls_Set, with left 58 and width 38, takes x from 58 to 95 and not 96.
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

struct ControlInfo {
    // Views the string literal made from the enumerator's name, so it stays valid for the whole
    // run.
    std::string_view name;
    Rect rect;
    PictureKind storedPicture;
    bool transparent;
    bool visibleAtCreation;
    CursorShape cursor;
    std::string_view hint; // empty: no hint
};

// The reference points into a constant table and stays valid for the whole run. The id is used as
// an index without a range check.
const ControlInfo& controlInfo(ControlId id);
// Compares the exact spelling, case included, one row after another; an unknown name gives
// nullopt.
std::optional<ControlId> controlByName(std::string_view name);
inline int index(ControlId id) { return static_cast<int>(id); }
// The cast checks nothing: i must lie from 0 to kControlCount - 1, or the id will index past the
// tables.
inline ControlId controlAt(int i) { return static_cast<ControlId>(i); }

// What the window shows of one control: whether it is visible and whose stored
// picture it draws (a control keeps its own transparent flag whatever picture
// it is given).
struct ControlState {
    bool visible = false;
    // Names the control whose stored picture is drawn, not the picture itself. Im_Miss2 stores
    // none, for example, and can be given Im_Miss1 here; nullopt draws no picture.
    std::optional<ControlId> picture;
    bool operator==(const ControlState&) const = default;
};

using ControlStates = std::array<ControlState, kControlCount>;

// One bit for each control, in table order, 64 to a word.
using ControlBits = std::array<uint64_t, (kControlCount + 63) / 64>;

// The screen, retained: the logic sets visibilities and pictures, and the
// frontends show the table as it stands after each handler.
class ControlTable {
public:
    ControlTable(); // every control as stored with the window

    bool visible(ControlId id) const { return states_[index(id)].visible; }
    void setVisible(ControlId id, bool visible)
    {
        // The state changes before the mark is set, and hiding a control leaves its picture in
        // place for when it is shown again.
        states_[index(id)].visible = visible;
        touch(id);
    }
    std::optional<ControlId> picture(ControlId id) const { return states_[index(id)].picture; }
    // The picture of another control, or empty (nullopt).
    void setPicture(ControlId id, std::optional<ControlId> source)
    {
        states_[index(id)].picture = source;
        touch(id);
    }

    // A reference to the live table, which later setter calls change; copy it to compare one
    // moment with another.
    const ControlStates& states() const { return states_; }

    // The controls set since the last call, to the same state or another: the
    // trace looks at these alone, not at the whole table after every handler.
    ControlBits takeTouched()
    {
        // Copied before the clearing, so each mark is handed out once. Two independent readers
        // would take marks from each other.
        const ControlBits touched = touched_;
        touched_ = {};
        return touched;
    }

private:
    // Im_BaseTop, index 89, sets bit 25 of word 1. The one must be 64 bits wide, since shifting a
    // plain int by up to 63 places is undefined.
    void touch(ControlId id) { touched_[index(id) / 64] |= uint64_t{1} << (index(id) % 64); }

    ControlStates states_;
    // Starts empty: the constructor writes the states directly, so the stored starting state does
    // not count as touched.
    ControlBits touched_{};
};

} // namespace chompalot
