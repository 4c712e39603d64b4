// The observer of the start-up benchmark: starts a program (fork and exec,
// no shell) on the display in DISPLAY, watches for its window of the given
// size being mapped and then for the window's pixels to be painted (no
// longer one uniform colour, which is what an unpainted window shows), ends
// the program and prints the milliseconds from the start to the painted
// window, the program's peak memory and the processor time it used (user
// and system; less disturbed than the wall time on a busy machine):
//
//     setup_startup_observer [--cwd FOLDER] [--size WxH] PROGRAM [ARG...]
//     -> "<milliseconds> ms <max RSS> KB <processor milliseconds> ms-cpu"
//
// The exit status is 1 when the window did not appear painted within 30 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A window that went away between the event and the look at it is not an error.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// True when the window's picture holds more than one colour.
bool Painted(Display* display, Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long first = XGetPixel(image, width / 2, height / 2);
    bool painted = false;
    for (int y = 0; y < height && !painted; y += 3)
        for (int x = 0; x < width && !painted; x += 3) painted = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return painted;
}

int Usage()
{
    fputs("usage: setup_startup_observer [--cwd FOLDER] [--size WxH] PROGRAM [ARG...]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    int width = 240, height = 315, first = 1;
    for (; first < argc && argv[first][0] == '-'; first += 2) {
        if (first + 1 >= argc) return Usage();
        if (strcmp(argv[first], "--cwd") == 0)
            folder = argv[first + 1];
        else if (strcmp(argv[first], "--size") != 0 || sscanf(argv[first + 1], "%dx%d", &width, &height) != 2)
            return Usage();
    }
    if (first >= argc) return Usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fputs("setup_startup_observer: no display\n", stderr);
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (folder && chdir(folder) != 0) _exit(127);
        execv(argv[first], argv + first);
        _exit(127);
    }
    if (child < 0) return 1;

    Window window = 0;
    double milliseconds = -1;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            XWindowAttributes look;
            if (!window && event.type == MapNotify && XGetWindowAttributes(display, event.xmap.window, &look) &&
                look.width == width && look.height == height)
                window = event.xmap.window;
        }
        if (window && Painted(display, window, width, height)) {
            milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            child = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    long maxrss = 0;
    double cpu = 0;
    if (child > 0) {
        kill(child, SIGTERM);
        int status;
        struct rusage usage;
        if (wait4(child, &status, 0, &usage) == child) {
            maxrss = usage.ru_maxrss;
            cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        }
    }
    XCloseDisplay(display);
    if (milliseconds < 0) {
        fprintf(stderr, "setup_startup_observer: no painted %dx%d window from %s\n", width, height, argv[first]);
        return 1;
    }
    printf("%.1f ms %ld KB %.1f ms-cpu\n", milliseconds, maxrss, cpu);
    return 0;
}
