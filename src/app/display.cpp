/*
 * Decides whether a window can be shown before Qt is loaded, and if not, says why in one line. It
 * reads QT_QPA_PLATFORM up to its first colon and refuses the offscreen and minimal platforms
 * outright. Otherwise it asks an X server through libxcb, loaded only at run time, or a Wayland
 * compositor by connecting to its socket. A platform it does not know is left to Qt. Every refusal
 * ends with the same hint about --export.
 */
#include "display.h"

#include <algorithm>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace masuwaku {

namespace {

// An unset variable and an empty one both come back empty, so the checks below treat them alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Whether an X server answers at the display, asked the way Qt's own plugin will ask. Without
// the library there is nothing to ask with: Qt will say what it finds.
bool xserveranswers(const std::string& display) {
    // Loaded at run time so the program needs no link to libxcb; RTLD_LOCAL keeps its symbols out
    // of the global namespace.
    void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) {
        return true;
    }
    using connectfn = void* (*)(const char*, int*);
    using errorfn = int (*)(void*);
    using disconnectfn = void (*)(void*);
    const auto connect = reinterpret_cast<connectfn>(::dlsym(xcb, "xcb_connect"));
    const auto haserror = reinterpret_cast<errorfn>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<disconnectfn>(::dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    // If any of the three symbols is missing, answers stays true and Qt is left to judge.
    if (connect != nullptr && haserror != nullptr && disconnect != nullptr) {
        void* connection = connect(display.c_str(), nullptr);
        // xcb_connect reports a failed connection through xcb_connection_has_error, so both the
        // null check and the error check are needed.
        answers = connection != nullptr && haserror(connection) == 0;
        if (connection != nullptr) {
            disconnect(connection);
        }
    }
    ::dlclose(xcb);
    return answers;
}

bool waylandanswers(const std::string& display) {
    std::string path = display;
    // A relative name lives under XDG_RUNTIME_DIR: "wayland-0" with XDG_RUNTIME_DIR=/run/user/1000
    // becomes "/run/user/1000/wayland-0".
    if (!path.starts_with('/')) {
        path = environment("XDG_RUNTIME_DIR") + "/" + display;
    }
    sockaddr_un address{};
    // sun_path needs room for the terminating zero that address{} already supplies, so a path as
    // long as the array cannot be named.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Failing to make a socket says nothing about the display, so Qt is left to report what it
    // finds.
    if (fd < 0) {
        return true;
    }
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

const char* const useexport =
    "; to write a sheet to a file without one, use --export FILE (see --help)";

} // namespace

std::string displayproblem() {
    std::string platform = environment("QT_QPA_PLATFORM");
    // With no colon, find gives npos and the whole value is kept; "xcb:foo" becomes "xcb".
    platform = platform.substr(0, platform.find(':'));
    if (platform == "offscreen" || platform.starts_with("minimal")) {
        return "the windows need a display, and QT_QPA_PLATFORM=" + platform + " shows none" +
               useexport;
    }
    const std::string x = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    // With no platform named and both variables set, X is asked first and Wayland is never tried.
    if ((platform.empty() || platform == "xcb") && !x.empty()) {
        return xserveranswers(x) ? std::string()
                                 : "cannot open the display '" + x + "'" + useexport;
    }
    if ((platform.empty() || platform.starts_with("wayland")) && !wayland.empty()) {
        return waylandanswers(wayland)
                   ? std::string()
                   : "cannot open the Wayland display '" + wayland + "'" + useexport;
    }
    // Reached with xcb or wayland named but its variable empty; those fall through to the final
    // line.
    if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland")) {
        return {}; // a platform of its own (eglfs, vnc): Qt knows it better
    }
    return std::string("no display to open the windows on") + useexport;
}

} // namespace masuwaku
