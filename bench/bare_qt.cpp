// The baseline of the program's own figures: a bare Qt Widgets program that
// shows one frameless window of the device's size (311 x 578, or another
// --size) with one label, so that it loads a font as any real window does. When asked it keeps one
// single-shot precise timer armed at its next deadline, the way a Qt program
// drives a timer set, or ticks every second and repaints its label when the
// minute changes, the way a watch would; and it can open SDL2_mixer on the
// audio driver of the environment, for the memory of a program with sound.
// A key press changes its label, for the time from a key to the screen; with
// --repaint a patch of that size is repainted instead, at each key press and
// release and at each tick, as the program repaints the segments it changes;
// with --repaint-log the areas of that file instead, one line (rectangles
// "X,Y,W,H" apart by spaces, as bench-damage-log writes them; none for a
// wake-up that repaints nothing) at each of those moments in turn, so that it
// repaints the very areas the program repainted, as often.
// It draws as the program does, without the X server's shared memory (see
// the program's main).
//
// For the memory of what the program holds besides a window, --icon carries
// the window icon of that folder at the sizes the program carries, and
// --pictures decodes the device's pictures of that folder at 1x once the
// window is up and keeps them, as the program keeps them to paint.
//
//   bench-bare-qt [--caption TEXT] [--size WxH] [--repaint WxH | --repaint-log FILE]
//                 [--every MS | --schedule FILE | --watch]
//                 [--log FILE] [--quit-after MS] [--sdl-mixer]
//                 [--icon FOLDER] [--pictures FOLDER]
//
// --every ticks on a steady rhythm; --schedule takes its deadlines, in
// milliseconds from the start, one a line, from FILE. At the end the --log
// file gets "due actual" for each tick (milliseconds since the start; actual
// with a fraction); they are kept in memory until then, so that no write
// falls between two ticks.

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pictures/picture_names.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

class DeadlineTicker {
public:
    struct Tick {
        int64_t due;
        double actual;
    };

    DeadlineTicker(std::vector<int64_t> deadlines, int64_t every, std::function<void()> onTick)
        : deadlines_(std::move(deadlines)), every_(every), onTick_(std::move(onTick))
    {
        ticks_.reserve(1 << 20);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    }

    void start()
    {
        start_ = SteadyClock::now();
        if (every_ > 0)
            due_ = every_;
        else if (!deadlines_.empty())
            due_ = deadlines_[0];
        else
            return;
        arm();
    }

    const std::vector<Tick>& ticks() const { return ticks_; }

private:
    double nowMs() const { return std::chrono::duration<double, std::milli>(SteadyClock::now() - start_).count(); }

    // Whole milliseconds on the steady clock, as a Qt timer counts.
    int64_t nowWholeMs() const { return static_cast<int64_t>(std::floor(nowMs())); }

    void arm() { timer_.start(static_cast<int>(std::max<int64_t>(0, due_ - nowWholeMs()))); }

    void fire()
    {
        const double actual = nowMs();
        if (static_cast<int64_t>(std::floor(actual)) < due_) {
            arm();
            return;
        }
        ticks_.push_back({due_, actual});
        onTick_();
        if (every_ > 0) {
            due_ += every_;
        } else {
            if (++next_ >= deadlines_.size())
                return;
            due_ = deadlines_[next_];
        }
        arm();
    }

    QTimer timer_;
    std::vector<int64_t> deadlines_;
    std::size_t next_ = 0;
    int64_t every_;
    std::function<void()> onTick_;
    int64_t due_ = 0;
    std::vector<Tick> ticks_;
    SteadyClock::time_point start_;
};

std::vector<int64_t> readDeadlines(const char* path)
{
    std::vector<int64_t> deadlines;
    std::ifstream in(path);
    long long due = 0;
    while (in >> due)
        deadlines.push_back(due);
    return deadlines;
}

// A rectangle that turns from black to white and back at each call, and
// repaints exactly its own area; or, given the areas to repaint in turn, a
// window-sized layer under the label that repaints the next of them.
class Patch final : public QWidget {
public:
    Patch(QWidget* parent, std::vector<std::vector<QRect>> areas) : QWidget(parent), areas_(std::move(areas)) {}
    void flip()
    {
        dark_ = !dark_;
        if (areas_.empty()) {
            update();
            return;
        }
        for (const QRect& rect : areas_[next_])
            update(rect);
        next_ = (next_ + 1) % areas_.size();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& rect : event->region())
            painter.fillRect(rect, dark_ ? Qt::black : Qt::white);
    }

private:
    std::vector<std::vector<QRect>> areas_;
    std::size_t next_ = 0;
    bool dark_ = false;
};

std::vector<std::vector<QRect>> readAreas(const char* path)
{
    std::vector<std::vector<QRect>> areas;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<QRect> rects;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            int x = 0, y = 0, width = 0, height = 0;
            if (std::sscanf(word.c_str(), "%d,%d,%d,%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0)
                rects.emplace_back(x, y, width, height);
        }
        areas.push_back(std::move(rects));
    }
    return areas;
}

// Each key press shows on the label, as a key press shows on the device; with
// a patch, each press and release flips the patch instead.
class KeyEcho final : public QObject {
public:
    KeyEcho(QLabel& label, Patch* patch) : label_(label), patch_(patch) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (patch_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
            patch_->flip();
        else if (event->type() == QEvent::KeyPress)
            label_.setText(label_.text() == QLatin1String("pressed") ? QStringLiteral("again") : QStringLiteral("pressed"));
        return false;
    }

private:
    QLabel& label_;
    Patch* patch_;
};

// "WxH" as a size; empty when it is not one.
QSize parseSize(const char* text)
{
    int width = 0, height = 0;
    if (std::sscanf(text, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return {};
    return {width, height};
}

QString hourAndMinute()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return QString::fromLatin1(text);
}

// SDL2_mixer opened as the program opens it: loaded at run time, 22050 Hz,
// stereo, on the default device of the driver that SDL_AUDIODRIVER names.
bool openMixer()
{
    // As the program, it ends at SIGTERM: SDL would otherwise turn the signal
    // into an event nobody reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!sdl || !mixer)
        return false;
    using Init = int (*)(uint32_t);
    using Open = int (*)(int, uint16_t, int, int);
    const auto init = reinterpret_cast<Init>(dlsym(sdl, "SDL_InitSubSystem"));
    const auto open = reinterpret_cast<Open>(dlsym(mixer, "Mix_OpenAudio"));
    constexpr uint32_t kInitAudio = 0x10;
    constexpr uint16_t kSigned16System = 0x8010;
    return init && open && init(kInitAudio) == 0 && open(22050, kSigned16System, 2, 256) == 0;
}

// The device's pictures of a folder at 1x as a window keeps them to paint: a
// photograph (.jpg) opaque, a 1-bit picture (.bmp) as ink on nothing; the
// launcher's and the About box's photographs left out.
std::vector<QImage> decodeDevicePictures(const QString& folder)
{
    std::vector<QImage> pictures;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}, QDir::Files)) {
        if (name.contains(QLatin1Char('@')) || name.startsWith(QLatin1String("Im_Piccina"))
            || name.startsWith(QLatin1String("Im_Foto")))
            continue;
        const QImage image(dir.filePath(name));
        pictures.push_back(image.convertToFormat(name.endsWith(QLatin1String(".jpg")) ? QImage::Format_RGB32
                                                                                     : QImage::Format_ARGB32_Premultiplied));
    }
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    QApplication app(argc, argv);

    QString caption = QStringLiteral("Bare window");
    int64_t every = 0;
    bool watch = false;
    bool mixer = false;
    std::vector<int64_t> deadlines;
    const char* logPath = nullptr;
    int quitAfter = 0;
    QSize size(311, 578);
    QSize patchSize;
    std::vector<std::vector<QRect>> areas;
    QString iconFolder;
    QString picturesFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--watch") {
            watch = true;
            continue;
        }
        if (option == "--sdl-mixer") {
            mixer = true;
            continue;
        }
        ++i;
        if (option == "--caption")
            caption = QString::fromUtf8(value);
        else if (option == "--every")
            every = std::atoll(value);
        else if (option == "--schedule")
            deadlines = readDeadlines(value);
        else if (option == "--log")
            logPath = value;
        else if (option == "--quit-after")
            quitAfter = std::atoi(value);
        else if (option == "--icon")
            iconFolder = QString::fromUtf8(value);
        else if (option == "--pictures")
            picturesFolder = QString::fromUtf8(value);
        else if (option == "--size" && parseSize(value).isValid())
            size = parseSize(value);
        else if (option == "--repaint" && parseSize(value).isValid())
            patchSize = parseSize(value);
        else if (option == "--repaint-log")
            areas = readAreas(value);
        else {
            std::fprintf(stderr, "bench-bare-qt: unknown option %s\n", option.c_str());
            return 2;
        }
    }

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(caption);
    window.setFixedSize(size);
    QLabel label(hourAndMinute(), &window);
    label.setGeometry(100, 100, 111, 20);
    std::unique_ptr<Patch> patch;
    if (!areas.empty()) {
        patch = std::make_unique<Patch>(&window, std::move(areas));
        patch->setGeometry(QRect(QPoint(), size));
        patch->lower();
    } else if (patchSize.isValid()) {
        patch = std::make_unique<Patch>(&window, std::vector<std::vector<QRect>>());
        patch->setGeometry(QRect(QPoint(10, 40), patchSize));
    }
    KeyEcho echo(label, patch.get());
    window.installEventFilter(&echo);
    window.show();
    if (!iconFolder.isEmpty()) {
        QIcon icon;
        for (int side : chompalot::kWindowIconSizes)
            icon.addFile(QStringLiteral("%1/chompalot-%2.bmp").arg(iconFolder).arg(side));
        QApplication::setWindowIcon(icon);
    }
    std::vector<QImage> devicePictures;
    if (!picturesFolder.isEmpty())
        QTimer::singleShot(0, [&] { devicePictures = decodeDevicePictures(picturesFolder); });
    if (mixer && !openMixer())
        std::fprintf(stderr, "bench-bare-qt: SDL2_mixer did not open\n");

    DeadlineTicker ticker(std::move(deadlines), every, [&patch] {
        if (patch)
            patch->flip();
    });
    ticker.start();
    QTimer watchTimer;
    if (watch) {
        QObject::connect(&watchTimer, &QTimer::timeout, [&label] {
            const QString text = hourAndMinute();
            if (label.text() != text)
                label.setText(text);
        });
        watchTimer.start(1000);
    }
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);

    const int status = app.exec();
    if (logPath) {
        FILE* log = std::fopen(logPath, "w");
        if (!log)
            return 1;
        for (const auto& tick : ticker.ticks())
            std::fprintf(log, "%lld %.3f\n", static_cast<long long>(tick.due), tick.actual);
        std::fclose(log);
    }
    return status;
}
