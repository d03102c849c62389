#include "ui/taskbar.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ui::detail {

namespace {

xcb_connection_t* x_connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> states_of(xcb_connection_t* c, xcb_window_t w, xcb_atom_t net_wm_state) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, w, net_wm_state, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    std::vector<xcb_atom_t> out;
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return out;
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    out.assign(data, data + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t)));
    return out;
}

}  // namespace

void set_skip_taskbar(QWidget* window, bool skip) {
    xcb_connection_t* c = x_connection();
    if (!c || !window) return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t net_wm_state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip_taskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (net_wm_state == xcb_atom_t{XCB_ATOM_NONE} || skip_taskbar == xcb_atom_t{XCB_ATOM_NONE}) return;
    if (window->isVisible()) {
        // A shown window's state is the desktop's: it is asked to change it.
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = net_wm_state;
        e.data.data32[0] = skip ? 1 : 0;  // add, remove
        e.data.data32[1] = skip_taskbar;
        e.data.data32[3] = 1;  // from an application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
    } else {
        // Before the window is shown its state is its own: the toolkit adds
        // its own states to it when it shows the window.
        std::vector<xcb_atom_t> states = states_of(c, w, net_wm_state);
        states.erase(std::remove(states.begin(), states.end(), skip_taskbar), states.end());
        if (skip) states.push_back(skip_taskbar);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, net_wm_state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
    }
    xcb_flush(c);
}

bool native_window_destroyed(QWidget* window) {
    xcb_connection_t* c = x_connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created)) return false;
    const auto w = static_cast<xcb_window_t>(window->winId());
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error), &std::free);
    const bool gone = !reply && error && error->error_code == 3;  // BadWindow
    std::free(error);
    return gone;
}

}  // namespace ui::detail
