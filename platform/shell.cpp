// The machine's command shell: the user's shell in a pseudo-terminal, its screen kept
// by libvterm and copied onto the active 80 x 25 text page, the keys typed into it.
// EXIT in any case leaves it (see TypeEnter).
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/services.h"

extern char** environ;

namespace {

constexpr int kIdleWaitMs = 4;            // poll() sleeps this long when nothing happens
constexpr size_t kReadPerPass = 65536;    // output taken in one pass before a key poll
constexpr int kHangUpGraceMs = 500;       // a hung-up shell gets this long to end

// One running shell and its terminal.
struct ShellSession {
    int fd = -1;                  // master side of the pseudo-terminal
    pid_t pid = -1;               // the shell
    bool exited = false;          // the shell has been reaped
    bool hungUp = false;          // nobody holds the terminal's other side any more
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    std::string toShell;          // bytes not yet written to the terminal
    std::string line;             // keys typed since the last Enter (CP437)
    bool lineKnown = true;        // line is exactly what the shell's input line holds
};

// ---- characters and colours ----

// Unicode to CP437: the reverse of the ROM font's table, plus a few look-alikes.
unsigned char UnicodeToCp437(uint32_t u) {
    static const std::unordered_map<uint32_t, unsigned char> table = [] {
        std::unordered_map<uint32_t, unsigned char> t;
        for (int c = 1; c < 256; c++) t.emplace(Cp437ToUnicode(static_cast<unsigned char>(c)), c);
        return t;
    }();
    if (u >= 0x20 && u < 0x7F) return static_cast<unsigned char>(u);
    auto it = table.find(u);
    if (it != table.end()) return it->second;
    switch (u) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return '-';
    case 0x2501: return 0xC4;                                   // heavy lines drawn light
    case 0x2503: return 0xB3;
    case 0x256D: return 0xDA;                                   // rounded corners
    case 0x256E: return 0xBF;
    case 0x256F: return 0xD9;
    case 0x2570: return 0xC0;
    default: return '?';
    }
}

// ANSI colour number to the EGA colour of the same hue.
const int kEgaOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int NearestEgaColour(int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; i++) {
        int dr = r - int(kEgaPalette[i] >> 16 & 0xFF), dg = g - int(kEgaPalette[i] >> 8 & 0xFF),
            db = b - int(kEgaPalette[i] & 0xFF);
        long d = long(dr) * dr + long(dg) * dg + long(db) * db;
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

int EgaColour(const VTermScreen* screen, VTermColor colour, int defaultColour) {
    if (colour.type & VTERM_COLOR_DEFAULT_MASK) return defaultColour;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
        return kEgaOfAnsi[colour.indexed.idx & 7] | (colour.indexed.idx & 8);
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return NearestEgaColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// The attribute byte of a cell: bold brightens, reverse swaps, the text screen has
// eight backgrounds and a blink bit.
uint8_t CellAttribute(const VTermScreen* screen, const VTermScreenCell& cell) {
    int fg = EgaColour(screen, cell.fg, 7), bg = EgaColour(screen, cell.bg, 0);
    if (cell.attrs.bold && fg < 8) fg += 8;
    if (cell.attrs.reverse) std::swap(fg, bg);
    return uint8_t(fg | (bg & 7) << 4 | (cell.attrs.blink ? 0x80 : 0));
}

// The SGR sequence that sets the colours of an attribute byte.
std::string SgrOfAttribute(uint8_t attr) {
    int fg = attr & 15, bg = attr >> 4 & 7;
    std::string s = "\x1b[0;";
    if (attr & 0x80) s += "5;";
    s += std::to_string((fg & 8 ? 90 : 30) + kEgaOfAnsi[fg & 7]) + ";" +
         std::to_string(40 + kEgaOfAnsi[bg]) + "m";
    return s;
}

// ---- the terminal ----

// The page as terminal input: the shell starts below what the screen already shows.
std::string PageAsTerminalInput(int page) {
    const Machine& m = TheMachine();
    std::string s;
    for (int r = 0; r < kTextRows; r++) {
        s += "\x1b[" + std::to_string(r + 1) + ";1H";
        int attr = -1;
        for (const TextCell& cell : m.text[page][r]) {
            if (cell.attr != attr) s += SgrOfAttribute(cell.attr);
            attr = cell.attr;
            s += Cp437ToUtf8(cell.ch);
        }
    }
    s += "\x1b[0m\x1b[" + std::to_string(m.cursorRow[page] + 1) + ";" +
         std::to_string(m.cursorCol[page] + 1) + "H";
    return s;
}

// Replies of the terminal (cursor reports, key sequences) go to the shell.
void QueueForShell(const char* bytes, size_t len, void* user) {
    static_cast<std::string*>(user)->append(bytes, len);
}

bool OpenTerminal(ShellSession& s) {
    s.vt = vterm_new(kTextRows, kTextColumns);
    if (!s.vt) return false;
    vterm_set_utf8(s.vt, 1);
    vterm_output_set_callback(s.vt, QueueForShell, &s.toShell);
    s.screen = vterm_obtain_screen(s.vt);
    vterm_screen_enable_altscreen(s.screen, 1);
    vterm_screen_reset(s.screen, 1);
    vterm_state_set_bold_highbright(vterm_obtain_state(s.vt), 1);
    std::string seed = PageAsTerminalInput(TheMachine().activePage);
    vterm_input_write(s.vt, seed.data(), seed.size());
    s.toShell.clear();
    return true;
}

void CopyScreenToPage(const ShellSession& s) {
    Machine& m = TheMachine();
    int page = m.activePage;
    VTermScreenCell cell;
    for (int r = 0; r < kTextRows; r++) {
        for (int c = 0; c < kTextColumns; c++) {
            vterm_screen_get_cell(s.screen, VTermPos{r, c}, &cell);
            uint32_t u = cell.chars[0];
            // 0 is an empty cell, -1 the right half of a wide character
            unsigned char ch = u == 0 || u == uint32_t(-1) ? ' ' : UnicodeToCp437(u);
            m.text[page][r][c] = TextCell{ch, CellAttribute(s.screen, cell)};
        }
    }
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(s.vt), &pos);
    m.cursorRow[page] = std::clamp(pos.row, 0, kTextRows - 1);
    m.cursorCol[page] = std::clamp(pos.col, 0, kTextColumns - 1);
    MarkDisplayChanged();
    HostTick(false);
}

// ---- the shell's process ----

std::vector<std::string> ShellEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("TERM=", 0) == 0 || v.rfind("LINES=", 0) == 0 ||
            v.rfind("COLUMNS=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("TERM=xterm");
    env.push_back("LINES=" + std::to_string(kTextRows));
    env.push_back("COLUMNS=" + std::to_string(kTextColumns));
    return env;
}

// In the child before exec: default signal handling, nothing of the editor's open.
void PrepareChild() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGTSTP, SIGTTIN,
                    SIGTTOU, SIGWINCH})
        signal(sig, SIG_DFL);
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
}

// Forks the shell on a new pseudo-terminal. A failed exec is reported back through a
// pipe that a successful exec closes.
bool StartShell(ShellSession& s) {
    const char* shellVar = std::getenv("SHELL");
    std::string path = shellVar && *shellVar ? shellVar : "/bin/sh";
    std::vector<std::string> env = ShellEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {path.data(), nullptr};

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    winsize size{};
    size.ws_row = kTextRows;
    size.ws_col = kTextColumns;
    pid_t pid = forkpty(&s.fd, nullptr, nullptr, &size);
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        PrepareChild();
        execvpe(path.c_str(), argv, envp.data());
        int err = errno;
        (void)!write(report[1], &err, sizeof err);
        _exit(127);
    }
    close(report[1]);
    int err = 0;
    ssize_t n;
    do n = read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n > 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        close(s.fd);
        s.fd = -1;
        return false;
    }
    s.pid = pid;
    fcntl(s.fd, F_SETFL, fcntl(s.fd, F_GETFL) | O_NONBLOCK);
    fcntl(s.fd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool ShellHasExited(ShellSession& s) {
    if (s.exited) return true;
    pid_t r = waitpid(s.pid, nullptr, WNOHANG);
    if (r == s.pid || (r < 0 && errno == ECHILD)) s.exited = true;
    return s.exited;
}

// Closing the master hangs the terminal up, which sends the shell SIGHUP; one that
// does not end of that is killed.
void EndShell(ShellSession& s) {
    TheMachine().textCursorOn = false;
    MarkDisplayChanged();
    if (s.fd >= 0) close(s.fd);
    s.fd = -1;
    for (int waited = 0; s.pid > 0 && !ShellHasExited(s); waited++) {
        if (waited == kHangUpGraceMs) kill(s.pid, SIGKILL);
        if (waited > kHangUpGraceMs) {
            while (waitpid(s.pid, nullptr, 0) < 0 && errno == EINTR) {}
            s.exited = true;
            break;
        }
        usleep(1000);
    }
    if (s.vt) vterm_free(s.vt);
    s.vt = nullptr;
}

// ---- output and keys ----

void WriteToShell(ShellSession& s) {
    while (!s.toShell.empty()) {
        ssize_t n = write(s.fd, s.toShell.data(), s.toShell.size());
        if (n > 0)
            s.toShell.erase(0, size_t(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;   // full: the rest goes next pass; closed: the reader sees the end
    }
}

// Takes what the shell printed, up to limit bytes, into the terminal and the page.
void ReadOutput(ShellSession& s, size_t limit) {
    char buf[4096];
    size_t total = 0;
    while (total < limit) {
        ssize_t n = read(s.fd, buf, sizeof buf);
        if (n > 0) {
            vterm_input_write(s.vt, buf, size_t(n));
            total += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) s.hungUp = true;
            break;   // EIO: the last holder of the terminal's other side closed it
        }
    }
    if (total > 0) {
        CopyScreenToPage(s);
        HostShellOutput();
    }
}

std::string Trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

bool IsExitInAnyCase(const std::string& word) {
    std::string lower = word;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "exit";
}

// The shell itself, not a program it started, reads the terminal.
bool ShellReadsTerminal(const ShellSession& s) {
    pid_t foreground = tcgetpgrp(s.fd);
    return foreground < 0 || foreground == s.pid;
}

// Enter. A Linux shell knows only "exit"; the screen promises EXIT in any case. So
// when the shell itself reads the line and the line, as far as it is known (plain
// characters and Backspace since the last Enter), is "exit" in another case, the
// typed characters are rubbed out and "exit" is typed instead: the shell runs its own
// exit, with its usual checks. Lines given to a program the shell started pass as
// they are.
void TypeEnter(ShellSession& s) {
    std::string word = Trimmed(s.line);
    if (s.lineKnown && word != "exit" && IsExitInAnyCase(word) && ShellReadsTerminal(s))
        s.toShell += std::string(s.line.size(), '\x7f') + "exit";
    s.toShell += '\r';
    s.line.clear();
    s.lineKnown = true;
}

// An extended key (NUL and scan code) as the terminal sends it in its current modes.
void TypeExtendedKey(ShellSession& s, unsigned char scan) {
    VTermKey key = VTERM_KEY_NONE;
    switch (scan) {
    case 'H': key = VTERM_KEY_UP; break;
    case 'P': key = VTERM_KEY_DOWN; break;
    case 'K': key = VTERM_KEY_LEFT; break;
    case 'M': key = VTERM_KEY_RIGHT; break;
    case 'G': key = VTERM_KEY_HOME; break;
    case 'O': key = VTERM_KEY_END; break;
    case 'I': key = VTERM_KEY_PAGEUP; break;
    case 'Q': key = VTERM_KEY_PAGEDOWN; break;
    case 'R': key = VTERM_KEY_INS; break;
    case 'S': key = VTERM_KEY_DEL; break;
    default:
        if (scan >= ';' && scan <= 'D') key = VTermKey(VTERM_KEY_FUNCTION(scan - ';' + 1));
    }
    if (key != VTERM_KEY_NONE) vterm_keyboard_key(s.vt, key, VTERM_MOD_NONE);
    s.lineKnown = false;
}

void TypeKey(ShellSession& s, const std::string& key) {
    if (key.empty()) return;
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == 0) {
        TypeExtendedKey(s, key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0);
    } else if (c == 13) {
        TypeEnter(s);
    } else if (c == 8 || c == 0x7F) {
        if (!s.line.empty()) s.line.pop_back();
        s.toShell += '\x7f';
    } else if (c == 3 || c == 21) {   // Ctrl+C and Ctrl+U throw the line away
        s.line.clear();
        s.lineKnown = true;
        s.toShell += char(c);
    } else if (c < 32) {
        s.lineKnown = false;
        s.toShell += char(c);
    } else {
        s.line += char(c);
        if (c < 0x80)
            s.toShell += char(c);
        else
            vterm_keyboard_unichar(s.vt, Cp437ToUnicode(c), VTERM_MOD_NONE);
    }
}

// One pass: write, wait briefly for output, take it, then a key if the host allows.
// False once the shell has ended or its terminal has closed.
bool ShellPass(ShellSession& s) {
    WriteToShell(s);
    pollfd p{s.fd, short(POLLIN | (s.toShell.empty() ? 0 : POLLOUT)), 0};
    int ready = poll(&p, 1, kIdleWaitMs);
    if (ready > 0 && (p.revents & POLLIN)) ReadOutput(s, kReadPerPass);
    if (ready > 0 && (p.revents & (POLLHUP | POLLERR))) {
        ReadOutput(s, size_t(-1));
        s.hungUp = true;
    }
    if (s.hungUp) return false;
    if (ShellHasExited(s)) {
        ReadOutput(s, kReadPerPass);   // what it printed last; a job left behind may go on
        return false;
    }
    if (!HostShellMayTakeKey()) {
        HostTick(false);
        return true;
    }
    std::string key = PollKey();
    if (!key.empty()) {
        TypeKey(s, key);
        HostShellOutput();   // the shell's answer to the key is still to come
    }
    return true;
}

}  // namespace

bool RunShell() {
    ShellSession s;
    if (!OpenTerminal(s)) return false;
    if (!StartShell(s)) {
        EndShell(s);
        return false;
    }
    TheMachine().textCursorOn = true;
    try {
        CopyScreenToPage(s);
        HostShellStarted();
        while (ShellPass(s)) {}
    } catch (...) {
        EndShell(s);
        throw;
    }
    EndShell(s);
    return true;
}
