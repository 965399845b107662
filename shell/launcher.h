#pragma once

#include <array>
#include <string_view>

#include "device/device_window.h"

namespace chompalot {

inline constexpr std::string_view kApplicationTitle = "Chompalot (Zorvex) Simulator";

// The launcher's sound list, in list order; the index is what the store keeps.
inline constexpr std::array<std::string_view, 3> kSoundEntries = {"Windows MM", "DirectSound", "(no sound)"};

// The device's popup menu, in order.
enum class MenuItem { PM_1About, PM_3Readme, PM_4Whatsnew, PM_6Instruct, PM_8Hiscore, PM_10Exit };

struct MenuEntry {
    MenuItem item;
    std::string_view name;    // "PM_1About"
    std::string_view caption; // "About...", with & before the access key
    int shortcut;             // virtual-key code, 0 for none
    bool enabled;
    bool separatorBefore;
};

inline constexpr std::array<MenuEntry, 6> kMenu = {{
    {MenuItem::PM_1About, "PM_1About", "About...", 112, true, false},
    {MenuItem::PM_3Readme, "PM_3Readme", "View 'Readme.txt'", 113, true, true},
    {MenuItem::PM_4Whatsnew, "PM_4Whatsnew", "View 'Whatsnew.txt'", 114, false, false},
    {MenuItem::PM_6Instruct, "PM_6Instruct", "Open 'Manual.exe'", 115, false, true},
    {MenuItem::PM_8Hiscore, "PM_8Hiscore", "Reset Hiscores", 0, true, true},
    {MenuItem::PM_10Exit, "PM_10Exit", "E&xit", 27, true, true},
}};

// The launcher dialog's logic and the menu it lends the device window. Its
// widgets show `selected`, `playEnabled` and `shown` as they stand after each
// handler, as the device window's show its control table.
class TSplashForm final : public SplashWindow {
public:
    // The client area's size.
    static constexpr int Width = 255;
    static constexpr int Height = 337;

    TSplashForm(Host& host, SettingsStore& store, SoundSystem& sound, TForm1& form1);

    void FormCreate();
    void Show() override;
    // The user picks entry `index` of the sound list.
    void pick(int index);
    void CB_SoundChange();
    void Puls_PlayClick();
    void La_EmailClick();
    void La_HttpClick();

    // A menu command, chosen from the menu or by its shortcut; disabled ones do nothing.
    void menuCommand(MenuItem item);
    void PM_1AboutClick();
    void PM_3ReadmeClick();
    // Its menu item is disabled, so nothing calls it; it stays ready for when the item is enabled.
    void PM_4WhatsnewClick();
    void PM_8HiscoreClick();
    void PM_10ExitClick();

    int selected() const { return selected_; }
    bool playEnabled() const { return playEnabled_; }
    bool shown() const { return shown_; }

private:
    void select(int index);
    void setPlayEnabled(bool enabled);

    Host& host_;
    SettingsStore& store_;
    SoundSystem& sound_;
    TForm1& form1_;
    int selected_ = -1;
    bool playEnabled_ = true;
    bool shown_ = true;
};

} // namespace chompalot
