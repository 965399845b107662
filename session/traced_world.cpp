/*
 * Stands between the program and its host, sound engine and settings store: calls are noted as
 * short text items and passed on. The items pile up in one string, which the trace puts at the end
 * of a handler's line and then clears. Launcher changes are not calls, so they are found by
 * comparing its state with the last one noted.
 */
#include "session/traced_world.h"

namespace chompalot::session {

TracedWorld::TracedWorld(HostServices& host, SoundEngine& engine, SettingsStore& store, WallTime wall)
    : host_(host), engine_(engine), store_(store), wall_(wall)
{
}

void TracedWorld::add(std::initializer_list<std::string_view> pieces)
{
    // Launcher changes made before this call are noted first, which keeps the items in the order
    // things happened.
    noteLauncher();
    append(pieces);
}

void TracedWorld::append(std::initializer_list<std::string_view> pieces)
{
    items_ += ' ';
    for (const std::string_view piece : pieces)
        items_ += piece;
}

// Uses append(), not add(), which would call back into here. TraceLines::write() calls it too, to
// catch changes that no recorded call followed.
void TracedWorld::noteLauncher()
{
    if (!launcher_)
        return;
    if (launcher_->selected() != launcherSelected_) {
        launcherSelected_ = launcher_->selected();
        append({"launcher:sel=", std::to_string(launcherSelected_)});
    }
    if (launcher_->playEnabled() != launcherPlayEnabled_) {
        launcherPlayEnabled_ = launcher_->playEnabled();
        append({launcherPlayEnabled_ ? "launcher:play=on" : "launcher:play=off"});
    }
    if (launcher_->shown() != launcherShown_) {
        launcherShown_ = launcher_->shown();
        // Only hiding makes an item; being shown again just updates the remembered state.
        if (!launcherShown_)
            append({"launcher:hidden"});
    }
}

int TracedWorld::screenWidth()
{
    // A width kept by keepScreenWidth() wins over the host's. The width handed out is remembered
    // as well.
    screenWidthGiven_ = keptScreenWidth_ ? *keptScreenWidth_ : host_.screenWidth();
    return *screenWidthGiven_;
}

void TracedWorld::beep()
{
    add({"beep"});
    host_.beep();
}

void TracedWorld::messageBox(BoxIcon icon, const std::string& caption, const std::string& text)
{
    // The caption goes to the host but not into the trace.
    add({icon == BoxIcon::Error ? "box:error:\"" : "box:plain:\"", text, "\""});
    host_.messageBox(icon, caption, text);
}

void TracedWorld::openDocument(const std::string& relativePath)
{
    add({"shell:", relativePath});
    host_.openDocument(relativePath);
}

void TracedWorld::openLink(Link link)
{
    add({link == Link::Email ? "shell:email" : "shell:http"});
    host_.openLink(link);
}

void TracedWorld::showAbout()
{
    add({"about:shown"});
    host_.showAbout();
}

void TracedWorld::endProgram()
{
    if (ended_)
        return;
    // Set before the host is called, so that a repeated or nested call returns above and the trace
    // has one exit item.
    ended_ = true;
    add({"exit"});
    host_.endProgram();
}

void TracedWorld::init(int mixRate, int channels, int flags)
{
    add({"snd:init ", std::to_string(mixRate), " ", std::to_string(channels), " ", std::to_string(flags)});
    engine_.init(mixRate, channels, flags);
}

void TracedWorld::setOutput(int kind)
{
    add({"snd:output ", std::to_string(kind)});
    engine_.setOutput(kind);
}

bool TracedWorld::load(Sample slot, const std::string& path)
{
    // The engine goes first here, since the item tells the result. Each load overwrites the slot's
    // failure mark, so a later success clears it.
    const bool loaded = engine_.load(slot, path);
    failed_[static_cast<int>(slot)] = !loaded;
    add({"snd:load ", sampleName(slot), loaded ? " ok" : " fail"});
    return loaded;
}

void TracedWorld::play(Sample slot)
{
    add({"snd:play ", sampleName(slot)});
    engine_.play(slot);
}

void TracedWorld::stopAll()
{
    add({"snd:stop"});
    engine_.stopAll();
}

void TracedWorld::free(Sample slot)
{
    add({"snd:free ", sampleName(slot)});
    engine_.free(slot);
}

void TracedWorld::close()
{
    add({"snd:close"});
    engine_.close();
}

bool TracedWorld::writeValue(std::string_view name, std::string_view text)
{
    // Noted before the store is asked, so the item stands even when the write fails.
    add({"store:", name, "=", text});
    return store_.writeValue(name, text);
}

bool TracedWorld::writeValueIf(std::string_view name, std::string_view text, const StoredValueCheck& replaces)
{
    const bool written = store_.writeValueIf(name, text, replaces);
    // Unlike writeValue(), a refused or failed write leaves no item, so the store has to answer
    // first.
    if (written)
        add({"store:", name, "=", text});
    return written;
}

} // namespace chompalot
