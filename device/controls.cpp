/*
 * Builds the constant table behind the control list and answers lookups by id and by name. Each
 * row takes its geometry and picture kind from the list in the header, and its cursor and hint
 * from the two switches here. A new ControlTable reads its starting visibility and pictures from
 * the same rows.
 */
#include "device/controls.h"

namespace chompalot {

namespace {

constexpr std::string_view hintFor(ControlId id)
{
    switch (id) {
    case ControlId::Puls_Set: return "Button disabled";
    case ControlId::Puls_GameA: return "Click to start Game A";
    case ControlId::Puls_GameB: return "Click to start Game B";
    case ControlId::Puls_Time: return "Click to shift through time modes";
    case ControlId::Puls_Fire: return "Press 'CTRL' key to shoot";
    case ControlId::Puls_Left: return "Press left arrow key to move left";
    case ControlId::Puls_Right: return "Press right arrow key to move right";
    default: return {};
    }
}

constexpr CursorShape cursorFor(ControlId id)
{
    switch (id) {
    case ControlId::Puls_GameA:
    case ControlId::Puls_GameB:
    case ControlId::Puls_Time: return CursorShape::Hand;
    case ControlId::Puls_Set:
    case ControlId::Puls_Fire:
    case ControlId::Puls_Left:
    case ControlId::Puls_Right: return CursorShape::Help;
    default: return CursorShape::Arrow;
    }
}

// Expands the same list as the enum, so row i describes controlAt(i), and #name makes the
// enumerator's spelling the lookup key.
const std::array<ControlInfo, kControlCount> kControls = {{
#define CHOMPALOT_CONTROL_INFO(name, l, t, w, h, pic, tr, vis) \
    {#name, {l, t, w, h}, PictureKind::pic, tr, vis, cursorFor(ControlId::name), hintFor(ControlId::name)},
    CHOMPALOT_CONTROLS(CHOMPALOT_CONTROL_INFO)
#undef CHOMPALOT_CONTROL_INFO
}};

} // namespace

const ControlInfo& controlInfo(ControlId id) { return kControls[index(id)]; }

std::optional<ControlId> controlByName(std::string_view name)
{
    for (int i = 0; i < kControlCount; ++i)
        if (kControls[i].name == name)
            return controlAt(i);
    return std::nullopt;
}

ControlTable::ControlTable()
{
    for (int i = 0; i < kControlCount; ++i) {
        states_[i].visible = kControls[i].visibleAtCreation;
        // A control without a stored picture starts empty, Im_NumPos1 for one; Im_Num0 starts with
        // its picture although hidden.
        if (kControls[i].storedPicture != PictureKind::None)
            states_[i].picture = controlAt(i);
    }
}

} // namespace chompalot
