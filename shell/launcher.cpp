/*
 * Keeps the launcher's three pieces of state: the sound choice, whether PLAY is enabled and
 * whether the dialog is shown. FormCreate takes the choice from the store, pick changes it, and
 * Puls_PlayClick saves it, starts the sound and hands over to the device window. After that the
 * launcher's own handlers do nothing, while the menu's commands, which do not look at shown_, go
 * on working.
 */
#include "shell/launcher.h"

namespace chompalot {

TSplashForm::TSplashForm(Host& host, SettingsStore& store, SoundSystem& sound, TForm1& form1)
    : host_(host), store_(store), sound_(sound), form1_(form1)
{
}

void TSplashForm::select(int index)
{
    // Any index outside the list, such as 3 or a stray stored number, counts as no choice.
    if (index < 0 || index >= static_cast<int>(kSoundEntries.size()))
        index = -1;
    if (index == selected_)
        return;
    selected_ = index;
}

void TSplashForm::setPlayEnabled(bool enabled)
{
    if (enabled == playEnabled_)
        return;
    playEnabled_ = enabled;
}

void TSplashForm::FormCreate()
{
    select(readInteger(store_, "SoundMode", -1));
    // PLAY then waits for the first valid pick, which enables it through CB_SoundChange.
    if (selected_ < 0)
        setPlayEnabled(false);
}

void TSplashForm::Show()
{
    if (shown_)
        host_.bringLauncherForward();
}

void TSplashForm::pick(int index)
{
    if (!shown_)
        return;
    select(index);
    CB_SoundChange();
}

void TSplashForm::CB_SoundChange()
{
    if (selected_ >= 0)
        setPlayEnabled(true);
}

void TSplashForm::Puls_PlayClick()
{
    if (!shown_ || !playEnabled_)
        return;
    int outputKind = 0;
    switch (selected_) {
    case 0:
        sound_.SuonoAttivo = true;
        outputKind = 1;
        writeInteger(store_, "SoundMode", 0);
        break;
    case 1:
        sound_.SuonoAttivo = true;
        outputKind = 2;
        writeInteger(store_, "SoundMode", 1);
        break;
    // Entry 2 lands here and is stored as 2; the sound system is not started for it.
    default:
        sound_.SuonoAttivo = false;
        writeInteger(store_, "SoundMode", 2);
        break;
    }
    if (sound_.SuonoAttivo) {
        sound_.start(outputKind);
        // The start sound stands for the whole folder. The choice was stored above, so it is
        // overwritten with -1: the next FormCreate then selects nothing and disables PLAY.
        if (!sound_.loaded(Sample::Start)) {
            host_.messageBox(BoxIcon::Error, "Error", "Sound folder unproperly installed. Read instructions then reinstall.");
            writeInteger(store_, "SoundMode", -1);
            host_.endProgram();
            return;
        }
    }
    shown_ = false;
    form1_.comeOnScreen(host_.screenWidth());
    // Any stored value but 1 counts as a first run. The mark is written before the message is
    // shown.
    if (readInteger(store_, "FirstRun", 0) != 1) {
        writeInteger(store_, "FirstRun", 1);
        host_.beep();
        host_.messageBox(BoxIcon::None, std::string(kApplicationTitle),
                         "This game lacks the instructions browser and box picture. If you own manual and box, please "
                         "contact me!");
    }
}

void TSplashForm::La_EmailClick()
{
    if (shown_)
        host_.openLink(Link::Email);
}

void TSplashForm::La_HttpClick()
{
    if (shown_)
        host_.openLink(Link::Http);
}

void TSplashForm::menuCommand(MenuItem item)
{
    // The disabled items are fixed here and not read from kMenu's `enabled`; enabling one takes a
    // change in both places.
    switch (item) {
    case MenuItem::PM_1About: PM_1AboutClick(); break;
    case MenuItem::PM_3Readme: PM_3ReadmeClick(); break;
    case MenuItem::PM_8Hiscore: PM_8HiscoreClick(); break;
    case MenuItem::PM_10Exit: PM_10ExitClick(); break;
    case MenuItem::PM_4Whatsnew:
    case MenuItem::PM_6Instruct: break; // disabled items
    }
}

void TSplashForm::PM_1AboutClick() { host_.showAbout(); }

void TSplashForm::PM_3ReadmeClick() { host_.openDocument("readme.txt"); }

void TSplashForm::PM_4WhatsnewClick() { host_.openDocument("whatsnew.txt"); }

void TSplashForm::PM_8HiscoreClick()
{
    form1_.resetRecords();
    writeInteger(store_, "HiScoreA", 0);
    writeInteger(store_, "HiScoreB", 0);
    host_.beep();
}

void TSplashForm::PM_10ExitClick()
{
    form1_.Close();
    host_.endProgram();
}

} // namespace chompalot
