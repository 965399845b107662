#include "platform/sound/sdl_sound_engine.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sound/sdl_library.h"
#include "platform/sound/wave_header.h"

namespace chompalot {

namespace {

constexpr int kDefaultMixRate = 22050;
constexpr int kMaxMixChannels = 256;
constexpr int kOutputChannels = 2;
// 11.6 ms at 22050 Hz: a shot's beep follows the key press at once. The
// mixer's work for a buffer is a few microseconds, so the audio thread keeps
// up with the shortest buffer the drivers take without a gap.
constexpr int kBufferFrames = 256;
constexpr int kOutputKindFirstDevice = 2;

std::optional<std::size_t> slotIndex(Sample slot)
{
    const auto index = static_cast<std::size_t>(slot);
    if (index >= static_cast<std::size_t>(kSampleCount))
        return std::nullopt;
    return index;
}

// Reads the whole file first, so that only a regular file of sane size ever
// reaches the decoder; a FIFO named like a sound file cannot block the open.
std::optional<std::vector<unsigned char>> readSoundFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::vector<unsigned char> data;
    struct stat info {};
    bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
             && static_cast<std::size_t>(info.st_size) <= kMaxSoundFileBytes;
    if (good)
        data.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (good && filled < data.size()) {
        const ssize_t count = ::read(fd, data.data() + filled, data.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            good = false;
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (!good)
        return std::nullopt;
    return data;
}

SDL_RWops* memoryReader(const SdlFunctions& sdl, const std::vector<unsigned char>& data)
{
    return sdl.SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
}

} // namespace

SdlSoundEngine::~SdlSoundEngine()
{
    close();
}

void SdlSoundEngine::init(int mixRate, int channels, [[maybe_unused]] int flags)
{
    if (started_)
        return;
    started_ = true;
    mixRate_ = mixRate > 0 ? mixRate : kDefaultMixRate;
    mixChannels_ = std::clamp(channels, 1, kMaxMixChannels);
    if (!library_)
        library_ = &SdlLibrary::open(libraryNames_.sdl, libraryNames_.mixer);
    const SdlFunctions* sdl = library_->sdl();
    if (!sdl)
        return;

    // SDL would otherwise take over SIGINT and SIGTERM from the program.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A WAVE file cut short is damaged, not a shorter sound.
    sdl->SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    audioStarted_ = true;
    openDevice(nullptr);
}

void SdlSoundEngine::setOutput(int kind)
{
    if (!audioStarted_)
        return;
    if (kind == kOutputKindFirstDevice) {
        const SdlFunctions& sdl = *library_->sdl();
        const char* listed = sdl.SDL_GetNumAudioDevices(0) > 0 ? sdl.SDL_GetAudioDeviceName(0, 0) : nullptr;
        if (listed) {
            const std::string name = listed;
            closeDevice();
            if (openDevice(name.c_str())) {
                onDefaultDevice_ = false;
                return;
            }
        }
    }
    if (deviceOpen_ && onDefaultDevice_)
        return;
    closeDevice();
    openDevice(nullptr);
}

bool SdlSoundEngine::openDevice(const char* deviceName)
{
    const MixerFunctions* mixer = library_->mixer();
    if (!mixer)
        return false;
    // No changes allowed: SDL converts to whatever the device wants, so the
    // samples keep the mixer's format across a change of device.
    if (mixer->Mix_OpenAudioDevice(mixRate_, AUDIO_S16SYS, kOutputChannels, kBufferFrames, deviceName, 0)
        != 0)
        return false;
    deviceOpen_ = true;
    onDefaultDevice_ = deviceName == nullptr;
    mixer->Mix_AllocateChannels(mixChannels_);
    return true;
}

void SdlSoundEngine::closeDevice()
{
    if (!deviceOpen_)
        return;
    library_->mixer()->Mix_CloseAudio();
    deviceOpen_ = false;
    onDefaultDevice_ = false;
}

bool SdlSoundEngine::load(Sample slot, const std::string& path)
{
    const std::optional<std::size_t> index = slotIndex(slot);
    if (!index)
        return false;
    free(slot);
    if (!started_)
        return false;
    const std::optional<std::vector<unsigned char>> data = readSoundFile(path);
    // What a sample takes is decided before the decoder sees the file.
    if (!data || !readWaveHeader(*data, mixRate_))
        return false;

    const SdlFunctions* sdl = library_->sdl();
    if (deviceOpen_) {
        Mix_Chunk* chunk = library_->mixer()->Mix_LoadWAV_RW(memoryReader(*sdl, *data), 1);
        if (!chunk)
            return false;
        slots_[*index] = Slot{chunk, true};
        return true;
    }
    if (sdl) {
        SDL_AudioSpec spec{};
        Uint8* samples = nullptr;
        Uint32 length = 0;
        if (!sdl->SDL_LoadWAV_RW(memoryReader(*sdl, *data), 1, &spec, &samples, &length))
            return false;
        sdl->SDL_FreeWAV(samples);
    }
    slots_[*index] = Slot{nullptr, true};
    return true;
}

bool SdlSoundEngine::holds(Sample slot) const
{
    const std::optional<std::size_t> index = slotIndex(slot);
    return index && slots_[*index].loaded;
}

void SdlSoundEngine::play(Sample slot)
{
    const std::optional<std::size_t> index = slotIndex(slot);
    if (!index || !deviceOpen_ || !slots_[*index].chunk)
        return;
    library_->mixer()->Mix_PlayChannelTimed(-1, slots_[*index].chunk, 0, -1);
}

void SdlSoundEngine::stopAll()
{
    if (deviceOpen_)
        library_->mixer()->Mix_HaltChannel(-1);
}

void SdlSoundEngine::free(Sample slot)
{
    const std::optional<std::size_t> index = slotIndex(slot);
    if (!index)
        return;
    if (slots_[*index].chunk)
        library_->mixer()->Mix_FreeChunk(slots_[*index].chunk);
    slots_[*index] = Slot{};
}

void SdlSoundEngine::close()
{
    for (int i = 0; i < kSampleCount; ++i)
        free(static_cast<Sample>(i));
    closeDevice();
    if (audioStarted_)
        library_->sdl()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
    started_ = false;
}

} // namespace chompalot
