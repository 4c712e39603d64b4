// The floor of the start-up benchmark: the least a program can do to show a
// 240x315 picture, with Xlib alone. It opens a window of the setup
// program's size, paints it at its first expose (a paper-coloured page in a
// dark frame, so the picture is not one colour) and waits to be closed.
#include <X11/Xlib.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int screen = DefaultScreen(display);
    const int width = 240, height = 315;
    int x = (DisplayWidth(display, screen) - width) / 2, y = (DisplayHeight(display, screen) - height) / 2;
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0, 0, 0);
    XStoreName(display, window, "Start-up floor");
    Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &close, 1);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XSetForeground(display, gc, 0x4E3218);
            XFillRectangle(display, window, gc, 0, 0, width, height);
            XSetForeground(display, gc, 0xEFDFB8);
            XFillRectangle(display, window, gc, 8, 8, width - 16, height - 16);
            XFlush(display);
        } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == close) {
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
