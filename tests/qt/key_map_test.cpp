/*
 * Checks virtualKeyCode against a table: a Qt key and its modifiers go in, and the number the
 * device handlers expect comes out.
 */
#include <gtest/gtest.h>

#include "qt/key_map.h"

namespace chompalot {
namespace {

TEST(VirtualKeyCode, GivesEachKeyTheCodeTheDeviceHandlersKnow)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        uint16_t code;
    };
    // The modifier decides for digits but not for arrows: 5 on the keypad gives 101, while 9
    // without it gives 48 + 9 = 57, and Left gives 37 either way. Shift+1 arrives as Key_Exclam
    // and still gives 49, which is 48 + 1.
    const Case cases[] = {
        // Either Ctrl: Qt reports both as the one Control key, with the modifier set.
        {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Control, Qt::NoModifier, 17},
        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Right, Qt::ControlModifier, 39},
        {Qt::Key_Left, Qt::KeypadModifier, 37},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F2, Qt::NoModifier, 113},
        {Qt::Key_F3, Qt::NoModifier, 114},
        {Qt::Key_F4, Qt::NoModifier, 115},
        {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Alt, Qt::AltModifier, 18},
        {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Down, Qt::NoModifier, 40},
        // A key without a code still reaches the key-up handler.
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row, with its Qt
    // key in hex.
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyCode(c.key, c.modifiers), c.code) << "Qt key 0x" << std::hex << c.key;
}

} // namespace
} // namespace chompalot
