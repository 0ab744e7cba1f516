// SPDX-License-Identifier: MIT
// The trace of a scripted headless run: every sub run and statement, in the
// order they ran, each with its script and line and why it did nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/Headless.h"

namespace zrn::test {
namespace {

// Whole sessions are run as separate programs and judged by the trace they leave. A test writes
// scripts and an event list into a temporary home, starts the program with ZRN_EVENTS and
// ZRN_TRACE naming files there, and compares the trace or the error output with the lines
// expected. The shell's autorun script runs first and loads the others, and the events then press
// keys and the mouse. A trace line gives script, line number and statement, with a note behind "
// -- " where there is something to tell; presses have lines of their own.
TEST(Trace, AScriptedRunGivesItsStatementsInOrder) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", WithCrLf("sub script_load\nLOAD main.zsf\nend sub\n"));
    home.Write("scripts/main.zsf", WithCrLf("' traced\n"
                                            "sub script_load\n"
                                            "GUI.SETWINDOW Main, 100, 100, 300, 200\n"
                                            "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 28\n"
                                            "\tGUI.SETCONTROL 16, BUTTON, No, 10, 10, 80, 28\n"
                                            "GUI.SETWNDOW Oops\n"
                                            "\n"
                                            "GUI.SETMODAL maybe\n"
                                            "SLEEP 600\n"
                                            "end sub\n"
                                            "sub control1_click\n"
                                            "GOTO later\n"
                                            "GUI.DRAWWINDOW\n"
                                            "end sub\n"
                                            "$LabelSet later\n"
                                            "GUI.DRAWCONTROL 1\n"
                                            "GUI.UNLOAD\n"
                                            "end sub\n"
                                            "sub script_unload\n"
                                            "GUI.DRAWCONTROL 2\n"
                                            "end sub\n"));
    // The splash, then the button: its sub jumps and ends the shell.
    home.Write("events", "key Enter\nclick 157 149\n");
    // The button's client offset is 10, 10 in a window at 100, 100, so it starts at 100 + 7 + 10 =
    // 117 and 100 + 25 + 10 = 135. Half of its 80 by 28 more gives the click at 157, 149.
    const ProgramResult result = RunProgram("zrngui", "/DEV", home.path(),
                                            {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(home.Read("trace.txt").value_or("none"),
              "scripts\\shell\\autorun.zsf:1: sub script_load\n"
              "scripts\\shell\\autorun.zsf:2: LOAD main.zsf\n"
              "scripts\\main.zsf:2: sub script_load\n"
              "scripts\\main.zsf:3: GUI.SETWINDOW Main, 100, 100, 300, 200\n"
              "scripts\\main.zsf:4: GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 28\n"
              "scripts\\main.zsf:5: GUI.SETCONTROL 16, BUTTON, No, 10, 10, 80, 28"
              " -- did nothing: control number out of range\n"
              "scripts\\main.zsf:6: GUI.SETWNDOW Oops -- did nothing: unknown statement\n"
              "scripts\\main.zsf:8: GUI.SETMODAL maybe -- did nothing: not TRUE or FALSE\n"
              "scripts\\main.zsf:9: SLEEP 600 -- did nothing: counts of 0 or less, and above 540,"
              " do not wait\n"
              "press 157,149: hit control 1 (button) of window 1 (scripts\\main.zsf): ran "
              "control1_click\n"
              "scripts\\main.zsf:11: sub control1_click\n"
              "scripts\\main.zsf:12: GOTO later\n"
              "scripts\\main.zsf:16: GUI.DRAWCONTROL 1\n"
              "scripts\\main.zsf:17: GUI.UNLOAD\n"
              "scripts\\main.zsf:19: sub script_unload\n"
              "scripts\\main.zsf:20: GUI.DRAWCONTROL 2 -- did nothing: nothing draws this "
              "control's kind\n");
}

TEST(Trace, ALaterStartAppendsAndASubTheScriptLacksIsNamed) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf",
               "sub script_load\nLOAD w.zsf\n$LabelSet here\nend sub\n");
    home.Write("scripts/w.zsf", "sub script_load\nGUI.SETWINDOW W, 0, 0, 200, 100\nend sub\n");
    // The events under "run 2" belong to the second start, which ZRN_RUN selects below; "key a" is
    // for the first and is not used. There is no "end", hence the status 3.
    home.Write("events", "key a\nrun 2\nkey Enter\nclick 50 50\n");
    home.Write("trace.txt", "from the first start\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(),
                   {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}, {"ZRN_RUN", "2"}});
    EXPECT_EQ(result.status, 3) << "the input runs out";
    EXPECT_EQ(home.Read("trace.txt").value_or("none"),
              "from the first start\n"
              "scripts\\shell\\autorun.zsf:1: sub script_load\n"
              "scripts\\shell\\autorun.zsf:2: LOAD w.zsf\n"
              "scripts\\w.zsf:1: sub script_load\n"
              "scripts\\w.zsf:2: GUI.SETWINDOW W, 0, 0, 200, 100\n"
              "scripts\\shell\\autorun.zsf:3: $LabelSet here -- did nothing: label line\n"
              "press 50,50: hit no control of window 1 (scripts\\w.zsf): ran window_click\n"
              "scripts\\w.zsf:0: sub window_click -- no such sub\n");
}

// Every press gets a line with its point and what became of it, whether or
// not a sub ran. Window 1 stands at 0, 0, so its client area starts at 7, 25.
TEST(Trace, EveryPressSaysWhatBecameOfIt) {
    TempHome home;
    // b.zsf is loaded last, so its window has the focus when the clicks begin and window 1 must
    // first be activated.
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD a.zsf\nLOAD b.zsf\nend sub\n");
    // One control for each outcome a press can have here. The checkbox is given 0 by 0 but is 12
    // by 12 on the screen, so a click can hit it. SLEEP 18 keeps control1_click running long
    // enough for another press to arrive meanwhile.
    home.Write("scripts/a.zsf",
               "sub script_load\n"
               "GUI.SETWINDOW A, 0, 0, 300, 200\n"
               "GUI.SETCONTROL 1, BUTTON, Go, 10, 10, 80, 30\n"
               "GUI.SETCONTROL 2,  BUTTON, Lost, 10, 50, 80, 30\n"
               "GUI.SETCONTROL 3, RADIOBUTTON, , 10, 90, 20, 20\n"
               "GUI.SETCONTROL 4, CHECKBOX, , 100, 10, 0, 0\n"
               "GUI.SETCONTROL 5, TEXTBOX, , 100, 50, 100, 20\n"
               "GUI.SETCONTROL 6, LABEL, Hi, 100, 90, 100, 20\n"
               "GUI.UNLOAD FALSE\n"
               "REM the window is set up\n"
               "end sub\n"
               "sub control1_click\nLOAD c.zsf\nSLEEP 18\nend sub\n");
    home.Write("scripts/b.zsf", "sub script_load\nGUI.SETWINDOW B, 320, 0, 300, 200\nend sub\n");
    home.Write("scripts/c.zsf",
               "sub script_load\n"
               "GUI.SETWINDOW \"Ask %guiver%\", 350, 250, 200, 150\n"
               "GUI.SETMODAL TRUE\n"
               "GUI.SETCONTROL 1, BUTTON, OK, 10, 10, 80, 30\n"
               "end sub\n"
               "sub control1_click\nGUI.UNLOAD ME\nend sub\n");
    // The points are the middles of the controls: button 1 starts at 7 + 10, 25 + 10 and is 80 by
    // 30, which gives 57, 50. The drag ends at 57, 180, below the button but still in the window.
    // In window 3 at 350, 250 the button starts at 367, 285, so its middle is 407, 300. The order
    // counts: the edit must be ended with Enter before the label is clicked, and the modal window
    // comes last since it shuts off window 1.
    home.Write(
        "events",
        "key Enter\n"
        "click 150 150\n"      // window 1 is behind window 2's focus
        "click 150 10\n"       // its title band
        "click 3 100\n"        // its frame
        "click 320 400\n"      // the desktop
        "drag 57 50 57 180\n"  // button 1, let go outside it
        "click 57 90\n"        // control 2, of a kind word with a blank in front
        "click 27 125\n"
        "click 113 41\n"
        // pressed while editing, then in the task manager opened from the edit
        "click 157 85\n+1 click 500 400\nkey F10\n+4 click 500 400\n+4 key Esc\n+4 key Enter\n"
        "click 157 125\n"
        "click 57 50\n"        // its sub loads the modal window 3, then sleeps
        "+1 click 500 400\n"   // down and up again during the sleep
        "+30 click 150 150\n"  // window 1, behind the modal window
        "click 600 450\n"      // the desktop, outside the modal window
        "click 450 260\n"      // the modal window's title band
        "click 407 300\n"      // its button: GUI.UNLOAD ME
        "end\n");
    const ProgramResult result = RunProgram("zrngui", "/DEV", home.path(),
                                            {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string trace = home.Read("trace.txt").value_or("");
    std::string presses;
    // Keeps the lines that begin with "press ", each with its line end, in the order of the trace.
    for (size_t start = 0, end; (end = trace.find('\n', start)) != std::string::npos;
         start = end + 1)
        if (trace.compare(start, 6, "press ") == 0) presses += trace.substr(start, end + 1 - start);
    const std::string a = " of window 1 (scripts\\a.zsf): ";
    // The 18 presses give 19 lines, for the one on the text box has two: "editing it" when the
    // edit starts, and "ran control5_edit" once Enter ends it, after the two presses dropped in
    // between. "ran" names the sub called for, even where a.zsf has none, as with control4_check
    // and control6_click.
    EXPECT_EQ(
        presses,
        "press 150,150: activated window 1 (scripts\\a.zsf)\n"
        "press 150,10: started a drag of window 1 (scripts\\a.zsf)\n"
        "press 3,100: on the frame of window 1 (scripts\\a.zsf): nothing happens\n"
        "press 320,400: on the desktop: nothing happens\n"
        "press 57,50: hit control 1 (button)" +
            a +
            "released outside it, so no sub ran\n"
            "press 57,90: hit control 2 (no kind)" +
            a +
            "its GUI.SETCONTROL gave it no kind, so nothing runs\n"
            "press 27,125: hit control 3 (radiobutton)" +
            a +
            "no event runs for this kind\n"
            "press 113,41: hit control 4 (checkbox)" +
            a +
            "ran control4_check\n"
            "press 157,85: hit control 5 (textbox)" +
            a +
            "editing it\n"
            "press 500,400: dropped: control 5 (textbox) of window 1 (scripts\\a.zsf) was "
            "being edited\n"
            "press 500,400: dropped: the text screen was up\n"
            "press 157,85: hit control 5 (textbox)" +
            a +
            "ran control5_edit\n"
            "press 157,125: hit control 6 (label)" +
            a +
            "ran control6_click\n"
            "press 57,50: hit control 1 (button)" +
            a +
            "ran control1_click\n"
            "press 500,400: dropped: sub control1_click of scripts\\a.zsf was running\n"
            "press 150,150: fell on window 1 (scripts\\a.zsf), outside the modal window 3 "
            "(scripts\\c.zsf): nothing happens\n"
            "press 600,450: on the desktop, outside the modal window 3 (scripts\\c.zsf): "
            "nothing happens\n"
            "press 450,260: on the title band of the modal window 3 (scripts\\c.zsf): a modal "
            "window does not move\n"
            "press 407,300: hit control 1 (button) of window 3 (scripts\\c.zsf): ran "
            "control1_click\n");
    // The notes of statements that did nothing the author would see, and a
    // line as it ran.
    for (const char* line : {
             "scripts\\a.zsf:4: GUI.SETCONTROL 2,  BUTTON, Lost, 10, 50, 80, 30 -- did nothing: "
             "no kind has this word (a blank in front counts): the control has no kind\n",
             "scripts\\a.zsf:9: GUI.UNLOAD FALSE -- did nothing: FALSE only stops a shutdown, "
             "and none is under way\n",
             "scripts\\a.zsf:10: REM the window is set up -- did nothing: comment line\n",
             "scripts\\c.zsf:2: GUI.SETWINDOW \"Ask %guiver%\", 350, 250, 200, 150 -- %guiver% = "
             "\"0.9.4\"\n",
         })
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

// However a script was loaded and its name written, the trace names it by
// its file: LOAD with capitals, and the task manager's R.
TEST(Trace, AScriptIsNamedByItsFileWhoeverLoadedIt) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD Win.ZSF\nend sub\n");
    home.Write("scripts/win.zsf", "sub script_load\nGUI.SETWINDOW W, 0, 0, 200, 100\nend sub\n");
    // F10 opens the task manager, R asks for a script and the typed name loads it a second time.
    // The pause before "end" leaves time for that script to run.
    home.Write("events", "key Enter\nkey F10\nkey R\ntype WIN.zsf\nkey Enter\n+20 end\n");
    const ProgramResult result = RunProgram("zrngui", "/DEV", home.path(),
                                            {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string trace = home.Read("trace.txt").value_or("");
    const std::string loaded =
        "scripts\\win.zsf:1: sub script_load\nscripts\\win.zsf:2: GUI.SETWINDOW W, 0, 0, 200, "
        "100\n";
    // The second search starts one character behind the first match, so it can only succeed on a
    // second load.
    const size_t first = trace.find(loaded);
    ASSERT_NE(first, std::string::npos) << trace;
    EXPECT_NE(trace.find(loaded, first + 1), std::string::npos) << "loaded by R:\n" << trace;
}

// "-" sends the trace to standard error, in the same lines a file gets.
TEST(Trace, ADashSendsTheTraceToStandardError) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nGUI.SETWNDOW Oops\nend sub\n");
    home.Write("events", "key Enter\nend\n");
    const ProgramResult result =
        RunProgram("zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "-"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Searched for, not compared whole, since standard error may carry other messages too.
    EXPECT_NE(result.errors.find("scripts\\shell\\autorun.zsf:1: sub script_load\n"
                                 "scripts\\shell\\autorun.zsf:2: GUI.SETWNDOW Oops -- did nothing: "
                                 "unknown statement\n"),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(home.Exists("-"));
}

// A trace whose file stops taking writes (a full device, a file-size limit)
// says so once on standard error; the system goes on and ends as usual.
TEST(Trace, AFileThatStopsTakingWritesIsSaidOnceAndTheSystemGoesOn) {
    TempHome home;
    // Forty statements that each leave a note make the trace over 3000 bytes, far more than the
    // limit of 300 set below.
    std::string lines = "sub script_load\n";
    for (int n = 0; n < 40; ++n) lines += "GUI.SETWNDOW Oops\n";
    home.Write("scripts/shell/autorun.zsf", lines + "end sub\n");
    home.Write("events", "key Enter\nkey F10\nkey e\nkey y\n");
    const char* const kSaid = "ZRN_TRACE: '%s' takes no more writes (%s): nothing more is written";
    // Fills in the message and looks for it from both ends: equal positions mean that it does not
    // stand there twice. They are also equal when it is missing altogether, so the result returned
    // must be checked as well.
    auto said = [&](const std::string& errors, const char* file, const char* reason) {
        char line[256];
        std::snprintf(line, sizeof line, kSaid, file, reason);
        EXPECT_EQ(errors.find(line), errors.rfind(line)) << "said once: " << errors;
        return errors.find(line) != std::string::npos;
    };
    // On Linux a write to /dev/full fails with "no space left", which stands in for a full disk
    // without filling one.
    const ProgramResult full = RunProgram("zrngui", "/DEV", home.path(),
                                          {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "/dev/full"}});
    EXPECT_EQ(full.status, 0) << full.errors;
    EXPECT_TRUE(said(full.errors, "/dev/full", "No space left on device")) << full.errors;

    // The limit holds for the whole process, so a child runs under it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limit are both 300 bytes for a file, and the program started by the child
        // inherits them. They hold for said.txt too, which has room for the one message but not
        // for many repeats of it.
        const rlimit limit{300, 300};
        setrlimit(RLIMIT_FSIZE, &limit);
        const ProgramResult limited = RunProgram(
            "zrngui", "/DEV", home.path(), {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}});
        home.Write("said.txt", limited.errors);
        // Leaves at once, so that the forked copy does not go on with the rest of the test run.
        // Only the low eight bits of a status reach the parent, which is why the error text
        // travels by file.
        _exit(limited.status & 0xFF);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string errors = home.Read("said.txt").value_or("");
    EXPECT_TRUE(said(errors, "trace.txt", "File too large")) << errors;
    const std::string trace = home.Read("trace.txt").value_or("");
    EXPECT_EQ(trace.size(), 300u);
    EXPECT_EQ(trace.rfind("scripts\\shell\\autorun.zsf:1: sub script_load\n", 0), 0u);
}

// A FIFO is written while a program reads it: opened once, so that a reader
// that ends on the first close (as cat does) takes the whole session; with
// no reader the settings are refused rather than waited on.
TEST(Trace, AFifoIsOpenedOnceAndNeverWaitedOn) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nGUI.SETWNDOW Oops\nend sub\n");
    home.Write("events", "key Enter\nkey F10\nkey e\nkey y\n");
    const std::string fifo = home.path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    // A timeout, so that a program waiting on the FIFO fails the test.
    auto run = [&](const std::string& program, const std::string& arguments,
                   const std::string& start = "1") {
        // The names in the settings are relative, so the command first changes into the home. The
        // file "errors" is written anew by each run and holds the messages of the last one only.
        // When the time is up, timeout ends with a status of its own, which no check below
        // accepts.
        const std::string command = "cd '" + home.path() + "' && ZRN_RUN=" + start +
                                    " ZRN_VIDEO=headless ZRN_EVENTS=events ZRN_TRACE=pipe "
                                    "timeout 60 '" ZRN_BIN_DIR "/" +
                                    program + "' " + arguments + " 2>errors >/dev/null";
        // system() gives a wait status, not the exit code; -1 stands for an end by a signal and
        // equals none of the codes expected.
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // Nobody has opened the FIFO for reading yet, so the launcher and, below, the shell's first
    // start both refuse the setting with status 2.
    EXPECT_EQ(run("zarno", ""), 2);
    EXPECT_NE(home.Read("errors").value_or("").find("ZRN_TRACE: cannot write 'pipe' (a FIFO that "
                                                    "no program reads)"),
              std::string::npos)
        << home.Read("errors").value_or("");
    EXPECT_EQ(run("zrngui", "/DEV"), 2);
    // A later start was checked at the first: a reader gone since costs
    // its lines, said once, not the session.
    home.Write("events", "run 2\nkey Enter\nkey F10\nkey e\nkey y\n");
    // The same lack of a reader is no error in start 2: the session runs to its end with status 0,
    // and the message is the whole of the error output.
    EXPECT_EQ(run("zrngui", "/DEV", "2"), 0);
    EXPECT_EQ(home.Read("errors"),
              "ZRN_TRACE: cannot write 'pipe' (a FIFO that no program reads): nothing is written "
              "to it in this start\n");
    home.Write("events", "key Enter\nkey F10\nkey e\nkey y\n");
    unlink((home.path() + "/cache/RUN.DAT").c_str());  // the exit marker that start left

    // The reader ends at the first end of writing it sees, as cat does.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The reader must be there before the program starts, or the setting is refused as above.
    // O_NONBLOCK lets this open return without waiting for a writer.
    ASSERT_GE(reader, 0);
    std::string got;
    // Reads in a thread of its own, because the run below blocks until the program has ended.
    std::thread cat([&] {
        pollfd wait{reader, POLLIN, 0};
        char buffer[4096];
        // Waiting comes before reading: with no writer yet, a read would return 0 at once and look
        // like the end. The wait is limited to 60 seconds, as the program is.
        while (poll(&wait, 1, 60000) > 0) {
            const ssize_t n = read(reader, buffer, sizeof buffer);
            // 0 means that the last writer has closed. Stopping here is the point of the test: if
            // the program closed the FIFO and opened it again, the later lines would be missing
            // from what was got.
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        close(reader);
    });
    EXPECT_EQ(run("zarno", ""), 0) << home.Read("errors").value_or("");
    // Only after the join is the text complete and no longer touched by the thread.
    cat.join();
    EXPECT_EQ(
        got,
        "scripts\\shell\\autorun.zsf:1: sub script_load\n"
        "scripts\\shell\\autorun.zsf:2: GUI.SETWNDOW Oops -- did nothing: unknown statement\n");
}

// The extension's statements say what they did, and placeholders show the
// values they were replaced by.
TEST(Trace, ExtensionStatementsAndPlaceholders) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", WithCrLf("sub script_load\nLOAD c.zsf\nend sub\n"));
    // c is 100, so f becomes 100 * 9 / 5 + 32 = 212. The first IF does not hold, and its label
    // "nowhere" is never needed; the second holds and jumps to "on". The timer's sub sets the
    // timer to 0, so it runs once although the session goes on for a while.
    home.Write("scripts/c.zsf", WithCrLf("sub script_load\n"
                                         "GUI.SETWINDOW Clock, 100, 100, 300, 200\n"
                                         "SET c, 100\n"
                                         "CALC f, %c% * 9 / 5 + 32\n"
                                         "SET 9, x\n"
                                         "IF %f%, >, 300, nowhere\n"
                                         "IF %f%, =, 212, on\n"
                                         "$LABELSET on\n"
                                         "GUI.TIMER 9\n"
                                         "end sub\n"
                                         "sub timer_tick\n"
                                         "GUI.SETCONTROL 1, LABEL, %time%, 0, 0, 90, 20\n"
                                         "GUI.TIMER 0\n"
                                         "end sub\n"));
    home.Write("events", "key Enter\n+20 end\n");
    const ProgramResult result = RunProgram("zrngui", "/DEV", home.path(),
                                            {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(home.Read("trace.txt").value_or("none"),
              "scripts\\shell\\autorun.zsf:1: sub script_load\n"
              "scripts\\shell\\autorun.zsf:2: LOAD c.zsf\n"
              "scripts\\c.zsf:1: sub script_load\n"
              "scripts\\c.zsf:2: GUI.SETWINDOW Clock, 100, 100, 300, 200\n"
              "scripts\\c.zsf:3: SET c, 100 -- C = \"100\"\n"
              "scripts\\c.zsf:4: CALC f, %c% * 9 / 5 + 32 -- %c% = \"100\" -- F = \"212\"\n"
              "scripts\\c.zsf:5: SET 9, x -- did nothing: not a variable name\n"
              "scripts\\c.zsf:6: IF %f%, >, 300, nowhere -- %f% = \"212\" -- does not hold\n"
              "scripts\\c.zsf:7: IF %f%, =, 212, on -- %f% = \"212\" -- holds\n"
              "scripts\\c.zsf:9: GUI.TIMER 9 -- every 9 ticks\n"
              "scripts\\c.zsf:0: timer -- timer_tick runs\n"
              "scripts\\c.zsf:11: sub timer_tick\n"
              "scripts\\c.zsf:12: GUI.SETCONTROL 1, LABEL, %time%, 0, 0, 90, 20"
              " -- %time% = \"00:00:00\"\n"
              "scripts\\c.zsf:13: GUI.TIMER 0 -- stopped\n");
}

// Without the extension the line still shows as it ran: the system's own
// placeholders with their values, a variable's name left as it stands.
TEST(Trace, PlaceholdersShowTheirValuesWithTheExtensionOff) {
    TempHome home;
    home.Write("scripts/shell/autorun.zsf", "sub script_load\nLOAD c.zsf\nend sub\n");
    home.Write("scripts/c.zsf",
               "sub script_load\n"
               "SET c, 100\n"
               "GUI.SETWINDOW \"%guiver% %c%\", 100, 100, 300, 200\n"
               "end sub\n");
    home.Write("events", "key Enter\n+20 end\n");
    const ProgramResult result = RunProgram(
        "zrngui", "/DEV", home.path(),
        {{"ZRN_EVENTS", "events"}, {"ZRN_TRACE", "trace.txt"}, {"ZRN_EXTENSIONS", "off"}});
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string trace = home.Read("trace.txt").value_or("none");
    EXPECT_NE(trace.find("scripts\\c.zsf:2: SET c, 100 -- did nothing: unknown statement\n"),
              std::string::npos)
        << trace;
    // The line end right behind the note on %guiver% is part of the match, so a second note, on
    // %c%, would fail the test.
    EXPECT_NE(trace.find("scripts\\c.zsf:3: GUI.SETWINDOW \"%guiver% %c%\", 100, 100, 300, 200"
                         " -- %guiver% = \"0.9.4\"\n"),
              std::string::npos)
        << trace;
}

}  // namespace
}  // namespace zrn::test
