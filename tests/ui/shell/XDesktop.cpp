/*
 * Holds one Xlib connection to the display named by $DISPLAY and uses it to answer the tests'
 * questions about the desktop: which mapped top-level windows carry a title or belong to a
 * process, where a window sits and what the screen shows. It also resets the focus and sends close
 * requests. The constructor installs an error handler that swallows X errors, retries the open for
 * about five seconds, and interns the window-manager protocol atoms so they exist on the server.
 * Every public call first checks for a missing connection and then returns an empty result. Window
 * queries walk the root's direct children, keep the viewable ones and filter them with a predicate
 * built from properties read through the nested Connection.
 */
#include "XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Owns the Display and closes it when destroyed, so the display stays open exactly as long as
// XDesktop's unique_ptr holds it.
struct XDesktop::Connection
{
    explicit Connection (Display* opened) : x (opened) {}
    ~Connection() { XCloseDisplay (x); }

    /** One property of the window, or an empty block when it has none. */
    juce::MemoryBlock readProperty (Window window, const char* name, Atom type, int& format) const
    {
        Atom actualType = None;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        juce::MemoryBlock block;

        // Asks for at most 4096 items (the length counts 32-bit units) without deleting the
        // property. A failed request or a missing property leaves data null and the block empty,
        // and format then comes back as 0.
        if (XGetWindowProperty (x, window, XInternAtom (x, name, False), 0, 4096, False, type, &actualType,
                                &format, &count, &remaining, &data) == Success && data != nullptr)
        {
            // Xlib hands 32-bit items back as longs.
            const auto itemSize = format == 32 ? sizeof (long) : static_cast<size_t> (format / 8);
            // Example: three items of format 8 give 3 bytes, while one item of format 32 gives
            // sizeof (long) bytes, which is 8 where long is 64-bit.
            block.append (data, count * itemSize);
            XFree (data);
        }
        return block;
    }

    juce::String readTitle (Window window) const
    {
        int format = 0;
        // _NET_WM_NAME is tried first and WM_NAME is the fallback. Either is accepted only as
        // 8-bit data, which is then decoded as UTF-8 whatever its declared type.
        for (auto* name : { "_NET_WM_NAME", "WM_NAME" })
        {
            const auto block = readProperty (window, name, AnyPropertyType, format);
            if (block.getSize() > 0 && format == 8)
                return juce::String::fromUTF8 (static_cast<const char*> (block.getData()), static_cast<int> (block.getSize()));
        }
        return {};
    }

    pid_t readPid (Window window) const
    {
        int format = 0;
        const auto block = readProperty (window, "_NET_WM_PID", XA_CARDINAL, format);
        // A missing or non-32-bit property yields 0, and only the first long is read.
        if (format != 32 || block.getSize() < sizeof (long))
            return 0;
        return static_cast<pid_t> (*static_cast<const long*> (block.getData()));
    }

    bool isMapped (Window window) const
    {
        XWindowAttributes attributes {};
        // Only IsViewable counts, so unmapped windows are skipped. A window that has already gone
        // makes the call return 0, which reads as false here.
        return XGetWindowAttributes (x, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    Display* x;
};

namespace
{
    // Windows come and go while the tests look at them (a closing program, a second instance);
    // asking about one that has just gone is no failure of the test.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
}

XDesktop::XDesktop()
{
    // Installed before the open and process-wide, so errors on any Xlib connection in this process
    // are ignored from then on.
    XSetErrorHandler (ignoreXErrors);

    // A display that is just resetting refuses connections for a moment.
    Display* opened = nullptr;
    // Up to 50 tries 100 ms apart, about five seconds. If all fail, connection stays null and
    // isOpen reports false.
    for (int attempt = 0; attempt < 50 && opened == nullptr; ++attempt)
        if ((opened = XOpenDisplay (nullptr)) == nullptr)
            juce::Thread::sleep (100);

    if (opened != nullptr)
    {
        connection = std::make_unique<Connection> (opened);
        // With only_if_exists False each name is created on the server if missing. XSync then
        // waits until the server holds them all.
        for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS" })
            XInternAtom (opened, name, False);
        XSync (opened, False);
    }
}

XDesktop::~XDesktop() = default;

XDesktop& XDesktop::shared()
{
    // A function-local static: the connection opens on the first call and closes only at process
    // exit.
    static XDesktop desktop;
    return desktop;
}

juce::Array<unsigned long> XDesktop::findWindows (const juce::String& title, pid_t pid)
{
    return findMappedWindows ([this, &title, pid] (unsigned long window)
    {
        // The title must match exactly. A pid of 0 or below skips the process check.
        return connection->readTitle (window) == title && (pid <= 0 || connection->readPid (window) == pid);
    });
}

juce::Array<unsigned long> XDesktop::findWindowsOf (pid_t pid)
{
    // A window without _NET_WM_PID reads as pid 0, so asking for pid 0 matches every such window.
    return findMappedWindows ([this, pid] (unsigned long window) { return connection->readPid (window) == pid; });
}

juce::Array<unsigned long> XDesktop::findMappedWindows (const std::function<bool (unsigned long)>& wanted)
{
    juce::Array<unsigned long> found;
    if (connection == nullptr)
        return found;

    auto* x = connection->x;
    // A round trip first, so the tree reflects every request this connection sent before.
    XSync (x, False);

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are examined, in the server's stacking order from bottom to
    // top.
    if (XQueryTree (x, DefaultRootWindow (x), &root, &parent, &children, &count) == 0)
        return found;

    for (unsigned int i = 0; i < count; ++i)
        if (connection->isMapped (children[i]) && wanted (children[i]))
            found.add (children[i]);

    if (children != nullptr)
        XFree (children);
    return found;
}

juce::Rectangle<int> XDesktop::getScreenBounds (unsigned long window)
{
    if (connection == nullptr)
        return {};

    auto* x = connection->x;
    XWindowAttributes attributes {};
    Window child = 0;
    int left = 0, top = 0;
    if (XGetWindowAttributes (x, window, &attributes) == 0
        || ! XTranslateCoordinates (x, window, DefaultRootWindow (x), 0, 0, &left, &top, &child))
        return {};
    return { left, top, attributes.width, attributes.height };
}

juce::Image XDesktop::capture()
{
    if (connection == nullptr)
        return {};

    auto* x = connection->x;
    const auto root = DefaultRootWindow (x);
    const auto width = DisplayWidth (x, DefaultScreen (x));
    const auto height = DisplayHeight (x, DefaultScreen (x));

    // Reads the whole root at once; if the read fails, an empty Image is returned.
    auto* shot = XGetImage (x, root, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, width, height, false);
    {
        // Scoped so the BitmapData is released before the image is returned.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int px = 0; px < width; ++px)
            {
                const auto value = XGetPixel (shot, px, y);
                // The fixed shifts of 16 and 8 fit masks of 0xff0000, 0xff00 and 0xff. For
                // example, pixel 0x336699 becomes red 0x33, green 0x66 and blue 0x99.
                pixels.setPixelColour (px, y, juce::Colour (static_cast<juce::uint8> ((value & shot->red_mask) >> 16),
                                                            static_cast<juce::uint8> ((value & shot->green_mask) >> 8),
                                                            static_cast<juce::uint8> (value & shot->blue_mask)));
            }
    }
    XDestroyImage (shot);
    return image;
}

void XDesktop::resetFocus()
{
    if (connection == nullptr)
        return;

    // PointerRoot makes the keyboard focus follow the pointer, and RevertToPointerRoot keeps it
    // there if a focused window goes away.
    XSetInputFocus (connection->x, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync (connection->x, False);
}

void XDesktop::requestClose (unsigned long window)
{
    if (connection == nullptr)
        return;

    auto* x = connection->x;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // The same protocol message a window manager's close sends: the WM_PROTOCOLS type with
    // WM_DELETE_WINDOW as the first datum. The constructor has already created both atoms.
    event.xclient.message_type = XInternAtom (x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (XInternAtom (x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An event mask of zero delivers the event to the client that created the window. XFlush sends
    // it without waiting for any reply.
    XSendEvent (x, window, False, NoEventMask, &event);
    XFlush (x);
}
