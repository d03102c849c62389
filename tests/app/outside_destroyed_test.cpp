// A free-floating window whose X window another program destroys (a killed
// client window) keeps nothing open: when the main window closes after it,
// the program ends, so that it does not hold the data folder with no window
// on the screen. The child (the DISABLED_ test, run only as a copy of this
// program) runs on a real X server (Xvfb), which the parent starts; without
// Xvfb on the machine the test is skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/mdi_form1.h"
#include "app/program_end.h"
#include "frame_fixture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "ui/timer.h"

namespace {

using app_test::register_stub;

class OutsideDestroyed : public app_test::FrameTest {};

TEST_F(OutsideDestroyed, DISABLED_ChildEndsWhenTheFrameClosesAfterAFreeWindowWasDestroyed) {
    register_stub("F_multi2");
    app::MDIForm1& frame = open_frame();
    ui::show_form("F_multi2");
    QApplication::processEvents();
    ui::Form* free_window = nullptr;
    for (ui::Form* f : ui::loaded_forms())
        if (f->name() == "F_multi2") free_window = f;
    ASSERT_NE(free_window, nullptr);
    const auto wid = static_cast<xcb_window_t>(free_window->window_widget()->window()->winId());
    app::end_with_last_window();

    // Another client destroys the free window's X window.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    std::free(xcb_request_check(other, xcb_destroy_window_checked(other, wid)));
    xcb_disconnect(other);

    QTimer::singleShot(500, [&frame] { frame.unload(); });
    QTimer::singleShot(10000, [] {
        std::fprintf(stderr, "the program did not end\n");
        std::_Exit(3);
    });
    QApplication::exec();
}

TEST_F(OutsideDestroyed, TheFrameClosedAfterAFreeWindowWasDestroyedEndsTheProgram) {
    const char* xvfb = nullptr;
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(p, X_OK) == 0) xvfb = p;
    if (xvfb == nullptr) GTEST_SKIP() << "no Xvfb on this machine";

    // The server picks a free display and writes its number into the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        execl(xvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    test_support::TempDir out;
    const auto end = test_support::run_test_in_child(
        "OutsideDestroyed.DISABLED_ChildEndsWhenTheFrameClosesAfterAFreeWindowWasDestroyed",
        {"DISPLAY=:" + display, "TOVEK_TEST_PLATFORM=xcb"}, out / "c.txt");
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_TRUE(end.exited && end.code == 0) << "the child ended with " << end.code << ":\n" << end.output;
}

}  // namespace
