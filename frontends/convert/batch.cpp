// The jobs of a run of pixmonger-convert: one after the other in this process, or
// spread over worker processes (each with its own copy of the emulated machine) while
// this one looks every name up once, keeps the guard, hands the jobs out a few at a
// time, says everything in the order of the inputs, and runs itself the few jobs that
// must wait for an earlier one's file.
#include "frontends/convert/batch.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include "platform/services.h"

namespace {

constexpr int kProgressFrom = 4;   // jobs from which a progress line is shown
// Jobs past the first one not yet started that are looked at for one to start, when
// the first ones wait for earlier jobs.
constexpr size_t kLookAhead = 4096;

struct Outcome {
    bool ok = false;
    std::string error, note;
    std::string written;   // the name of the file the output became
};

// What the run says on standard error, in the order of the inputs. The lines wait in
// said until Emit, so that a run of many jobs writes them a few at a time.
struct Report {
    size_t total = 0;
    bool progress = false, tty = false;
    int failed = 0;
    std::string said;
};

void Say(Report& r, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Say(Report& r, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    if (size_t(n) < sizeof line) {
        r.said.append(line, size_t(n));
        return;
    }
    std::string longer(size_t(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(longer.data(), longer.size(), format, args);
    va_end(args);
    r.said.append(longer.data(), size_t(n));
}

void Emit(Report& r) {
    if (r.said.empty()) return;
    std::fwrite(r.said.data(), 1, r.said.size(), stderr);
    std::fflush(stderr);
    r.said.clear();
}

void ShowProgress(Report& r, size_t i, const Job& job) {
    if (!r.progress) return;
    Say(r, r.tty ? "\r\x1b[K[%zu/%zu] %s" : "[%zu/%zu] %s\n", i + 1, r.total, job.in.c_str());
}

void ShowOutcome(Report& r, const Job& job, const Outcome& o) {
    if (r.progress && r.tty && (!o.ok || !o.note.empty())) Say(r, "\r\x1b[K");
    if (!o.note.empty()) Say(r, "pixmonger-convert: %s: %s\n", job.in.c_str(), o.note.c_str());
    if (!o.ok) {
        r.failed++;
        Say(r, "pixmonger-convert: %s\n", o.error.c_str());
    }
}

void ShowSummary(Report& r) {
    if (r.progress) {
        if (r.tty) Say(r, "\r\x1b[K");
        Say(r, "pixmonger-convert: %zu converted, %d failed\n", r.total - r.failed, r.failed);
    }
    Emit(r);
}

// One job in this process: the guard's word, the conversion, the file noted.
Outcome ConvertHere(RunGuard& guard, const Job& job, const ConvertOptions& options) {
    Outcome o;
    o.error = GuardOutput(guard, job.in, job.out);
    o.ok = o.error.empty() && ConvertFile(job.in, job.out, options, o.error, o.note);
    if (o.ok) GuardWritten(guard, job.in, job.out);
    return o;
}

int RunInOrder(const std::vector<Job>& jobs, const ConvertOptions& options, RunGuard& guard,
               Report& report) {
    for (size_t i = 0; i < jobs.size(); i++) {
        ShowProgress(report, i, jobs[i]);
        Emit(report);   // the file being converted is named before its conversion
        ShowOutcome(report, jobs[i], ConvertHere(guard, jobs[i], options));
    }
    ShowSummary(report);
    return report.failed;
}

// ---- the files of the run's names, looked up once ----

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

std::string IdText(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// What one look at a name before the run found: the file the case-blind lookup
// reaches (none: entry tells whether its name is there at all, as a link that leads
// nowhere), and the file the name stands for in the run: that file, or for a name of
// no file yet its folder and its name in lower case, which is the file the lookup will
// reach once any job makes it.
struct NameFacts {
    bool file = false, entry = false;
    FileId id;
    std::string key;
};

// Folders by the text that names them, each looked at once: "n" and its device and
// inode, or "" when there is none.
using FolderKeys = std::unordered_map<std::string, std::string>;

NameFacts LookAt(const std::string& name, FolderKeys& folders) {
    NameFacts f;
    struct stat st;
    // A name that is a file's own entry is the file the lookup reaches: one look.
    bool entry = !name.empty() && lstat(name.c_str(), &st) == 0;
    bool missing = !entry && errno == ENOENT;
    std::string path = entry ? name : ResolveName(name);
    bool found = entry && !S_ISLNK(st.st_mode) ? true
                 : missing && path == name    ? false   // no entry by any case
                                              : stat(path.c_str(), &st) == 0;
    if (found) {
        f.file = f.entry = true;
        f.id = FileId{st.st_dev, st.st_ino};
        f.key = "f" + IdText(st);
        return f;
    }
    f.entry = entry || (!(missing && path == name) && lstat(path.c_str(), &st) == 0);
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    auto [folder, added] = folders.try_emplace(dir);
    if (added && stat(dir.c_str(), &st) == 0) folder->second = "n" + IdText(st);
    f.key = folder->second.empty() ? "p" + Lower(path) : folder->second + "/" + Lower(base);
    return f;
}

// ---- which jobs must wait for which ----

// For every job, the earlier jobs it must wait for (-1: none): the last to write its
// output's file or to read it, and the last to write its input's file. The others may
// run in any order with the same outcome as one after the other.
using Waits = std::array<long, 3>;
std::vector<Waits> FindWaits(const std::vector<NameFacts>& ins, const std::vector<NameFacts>& outs) {
    std::unordered_map<std::string, long> lastWriter, lastReader;
    lastWriter.reserve(ins.size());
    lastReader.reserve(ins.size());
    auto last = [](const std::unordered_map<std::string, long>& m, const std::string& key) {
        auto it = m.find(key);
        return it == m.end() ? -1L : it->second;
    };
    std::vector<Waits> waits(ins.size());
    for (size_t j = 0; j < ins.size(); j++) {
        const std::string &out = outs[j].key, &in = ins[j].key;
        waits[j] = {last(lastWriter, out), last(lastReader, out), last(lastWriter, in)};
        lastWriter[out] = long(j);
        lastReader[in] = long(j);
    }
    return waits;
}

bool MustWait(const Waits& w) { return w[0] >= 0 || w[1] >= 0 || w[2] >= 0; }

// ---- the workers ----

bool ReadAll(int fd, void* data, size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got, n -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t put = write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put, n -= size_t(put);
    }
    return true;
}

template <typename T>
void PutValue(std::string& message, T value) {
    message.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& message, const std::string& text) {
    PutValue(message, uint32_t(text.size()));
    message.append(text);
}

// Reads message from at on; false when it holds no whole value there.
template <typename T>
bool GetValue(const std::string& message, size_t& at, T& value) {
    if (message.size() - at < sizeof value) return false;
    std::memcpy(&value, message.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

bool GetText(const std::string& message, size_t& at, std::string& text) {
    uint32_t n;
    if (!GetValue(message, at, n) || message.size() - at < n) return false;
    text.assign(message, at, n);
    at += n;
    return true;
}

// What a worker says of a job: its number, the outcome, and the file the output became
// with the device and inode it has.
struct Said {
    uint32_t job = 0;
    Outcome outcome;
    FileId written;
};

std::string SaidMessage(const Said& s) {
    std::string message;
    PutValue(message, s.job);
    PutValue(message, char(s.outcome.ok ? '1' : '0'));
    PutValue(message, s.written.device);
    PutValue(message, s.written.inode);
    PutText(message, s.outcome.error);
    PutText(message, s.outcome.note);
    PutText(message, s.outcome.written);
    return message;
}

// The message at at, which moves past it; false when it is not whole yet.
bool TakeSaid(const std::string& inbox, size_t& at, Said& s) {
    size_t from = at;
    char ok;
    if (GetValue(inbox, from, s.job) && GetValue(inbox, from, ok) &&
        GetValue(inbox, from, s.written.device) && GetValue(inbox, from, s.written.inode) &&
        GetText(inbox, from, s.outcome.error) && GetText(inbox, from, s.outcome.note) &&
        GetText(inbox, from, s.outcome.written)) {
        s.outcome.ok = ok == '1';
        at = from;
        return true;
    }
    return false;
}

// A worker: a count and that many job numbers in, an outcome out for each job as it
// ends, until the run closes its pipe.
void WorkerLoop(int in, int out, const std::vector<Job>& jobs, const ConvertOptions& options) {
    uint32_t n;
    std::vector<uint32_t> given;
    while (ReadAll(in, &n, sizeof n) && n <= jobs.size()) {
        given.resize(n);
        if (!ReadAll(in, given.data(), n * sizeof(uint32_t))) return;
        for (uint32_t j : given) {
            if (j >= jobs.size()) return;
            Said s;
            s.job = j;
            Outcome& o = s.outcome;
            o.ok = ConvertFile(jobs[j].in, jobs[j].out, options, o.error, o.note);
            struct stat st;
            if (o.ok) o.written = ResolveName(jobs[j].out);
            if (o.ok && stat(o.written.c_str(), &st) == 0) s.written = FileId{st.st_dev, st.st_ino};
            else o.written.clear();   // nothing there for the guard to note
            std::string message = SaidMessage(s);
            if (!WriteAll(out, message.data(), message.size())) return;
        }
    }
}

struct Worker {
    pid_t pid = -1;
    int jobsFd = -1, outcomesFd = -1;   // this process's ends of the two pipes
    std::deque<size_t> queue;           // the jobs it was given and has not answered
    std::string inbox;                  // what it said that is not yet taken
};

void CloseWorker(Worker& w) {
    if (w.jobsFd >= 0) close(w.jobsFd);
    if (w.outcomesFd >= 0) close(w.outcomesFd);
    if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    w = Worker{};
}

bool StartWorker(Worker& w, std::vector<Worker>& all, const std::vector<Job>& jobs,
                 const ConvertOptions& options) {
    int down[2], up[2];
    if (pipe(down) != 0) return false;
    if (pipe(up) != 0) {
        close(down[0]), close(down[1]);
        return false;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        // Only its own pipes: a worker holding another's would keep it from its end.
        for (Worker& other : all) {
            if (other.jobsFd >= 0) close(other.jobsFd);
            if (other.outcomesFd >= 0) close(other.outcomesFd);
        }
        close(down[1]), close(up[0]);
        WorkerLoop(down[0], up[1], jobs, options);
        _exit(0);
    }
    close(down[0]), close(up[1]);
    if (pid < 0) {
        close(down[1]), close(up[0]);
        return false;
    }
    w = Worker{};
    w.pid = pid, w.jobsFd = down[1], w.outcomesFd = up[0];
    return true;
}

enum JobState : char { kWaiting, kRunning, kDone };

struct Run {
    const std::vector<Job>& jobs;
    const ConvertOptions& options;
    RunGuard& guard;
    Report& report;
    std::vector<Waits> waits;
    std::vector<NameFacts> outs;   // the outputs' files as the run began
    std::vector<JobState> state;
    std::vector<Outcome> outcomes;
    std::vector<Worker> workers;
    size_t firstWaiting = 0, shown = 0, unstarted = 0;
};

bool WaitsAreOver(const Run& r, size_t j) {
    for (long w : r.waits[j])
        if (w >= 0 && r.state[size_t(w)] != kDone) return false;
    return true;
}

void Finish(Run& r, size_t j, Outcome o) {
    r.outcomes[j] = std::move(o);
    r.state[j] = kDone;
}

// A job given back: it was not done, and will start again.
void GiveBack(Run& r, size_t j) {
    r.state[j] = kWaiting;
    r.unstarted++;
    r.firstWaiting = std::min(r.firstWaiting, j);
}

// The outcome of a worker's job: the file it wrote is noted by this process's lookup
// and the guard, found by what the worker saw, without looking again.
void TakeSaid(Run& r, Worker& w, Said& s) {
    if (w.queue.empty() || w.queue.front() != s.job) return;   // not what it was given
    w.queue.pop_front();
    Outcome& o = s.outcome;
    if (o.ok && !o.written.empty()) {
        NoteFileMade(o.written);
        GuardWrittenFile(r.guard, r.jobs[s.job].in, o.written, s.written);
    }
    Finish(r, s.job, std::move(o));
}

// A worker that ended (a crash): the job it was on failed with the signal, the others
// it was given are given back. It is not started again: this process may have run the
// image library's threads by then, which a fork does not carry over whole.
void WorkerEnded(Run& r, Worker& w) {
    int status = 0;
    close(w.jobsFd), close(w.outcomesFd);
    waitpid(w.pid, &status, 0);
    if (!w.queue.empty()) {
        size_t j = w.queue.front();
        Outcome o;
        o.error = r.jobs[j].in + ": the conversion ended abnormally" +
                  (WIFSIGNALED(status) ? std::string(" (") + strsignal(WTERMSIG(status)) + ")" : "");
        Finish(r, j, std::move(o));
        w.queue.pop_front();
    }
    for (size_t j : w.queue) GiveBack(r, j);
    w = Worker{};
}

// Jobs a worker is given at a time: a few for each, fewer as the run nears its end so
// that the workers end together.
size_t ChunkSize(const Run& r) {
    size_t each = r.unstarted / (4 * r.workers.size());
    return std::clamp<size_t>(each, 1, 32);
}

// A worker that has fewer than chunk jobs left to do; null when none has, and alive
// tells whether any worker is left.
Worker* HungryWorker(Run& r, size_t chunk, bool& alive) {
    alive = false;
    Worker* best = nullptr;
    for (Worker& w : r.workers) {
        if (w.pid <= 0) continue;
        alive = true;
        if (w.queue.size() < chunk && (!best || w.queue.size() < best->queue.size())) best = &w;
    }
    return best;
}

// Sends a worker the jobs it was given last (the tail of its queue); a worker that
// can not take them has ended, and they are given back.
void Send(Run& r, Worker& w, std::vector<uint32_t>& given) {
    if (given.empty()) return;
    std::string message;
    PutValue(message, uint32_t(given.size()));
    message.append(reinterpret_cast<const char*>(given.data()), given.size() * sizeof(uint32_t));
    if (!WriteAll(w.jobsFd, message.data(), message.size())) {
        for (size_t k = 0; k < given.size(); k++) {
            GiveBack(r, w.queue.back());
            w.queue.pop_back();
        }
        if (w.queue.empty()) CloseWorker(w);   // else its end is seen when it is read
    }
    given.clear();
}

// The check of an output before a worker writes it. A job that waits for no earlier
// one has an output that no earlier job makes or replaces, so the file it reaches is
// the one it reached as the run began: no need to look again, unless it was a link
// that led nowhere.
std::string GuardFromFacts(const Run& r, size_t j) {
    const Job& job = r.jobs[j];
    const NameFacts& out = r.outs[j];
    if (out.file) return GuardOutputFile(r.guard, job.in, job.out, &out.id);
    if (!out.entry) return GuardOutputFile(r.guard, job.in, job.out, nullptr);
    return GuardOutput(r.guard, job.in, job.out);
}

// Starts what may start, in the order of the inputs: a job the guard refuses is done
// at once, one that waits for an earlier job's file runs here once that is done, the
// others go to the workers a few at a time.
void StartJobs(Run& r) {
    while (r.firstWaiting < r.jobs.size() && r.state[r.firstWaiting] != kWaiting) r.firstWaiting++;
    size_t end = std::min(r.jobs.size(), r.firstWaiting + kLookAhead);
    size_t chunk = ChunkSize(r);
    Worker* w = nullptr;
    std::vector<uint32_t> given;
    for (size_t j = r.firstWaiting; j < end; j++) {
        if (r.state[j] != kWaiting || !WaitsAreOver(r, j)) continue;
        const Job& job = r.jobs[j];
        if (MustWait(r.waits[j])) {
            if (w) Send(r, *w, given), w = nullptr;
            r.unstarted--;
            Emit(r.report);   // what is known is said before this process is busy
            Finish(r, j, ConvertHere(r.guard, job, r.options));
            continue;
        }
        Outcome refused;
        refused.error = GuardFromFacts(r, j);
        if (!refused.error.empty()) {
            r.unstarted--;
            Finish(r, j, std::move(refused));
            continue;
        }
        bool alive = true;
        if (!w) w = HungryWorker(r, chunk, alive);
        if (!w && alive) return;   // started once a worker has room
        r.unstarted--;
        if (!w) {   // no worker to be had: this process converts it
            Finish(r, j, ConvertHere(r.guard, job, r.options));
            continue;
        }
        w->queue.push_back(j);
        given.push_back(uint32_t(j));
        r.state[j] = kRunning;
        if (w->queue.size() >= 2 * chunk) Send(r, *w, given), w = nullptr;
    }
    if (w) Send(r, *w, given);
}

// Waits until a busy worker says something, and takes every whole outcome it said.
void TakeOutcomes(Run& r) {
    std::vector<pollfd> fds;
    std::vector<Worker*> busy;
    for (Worker& w : r.workers)
        if (w.pid > 0 && !w.queue.empty()) {
            fds.push_back({w.outcomesFd, POLLIN, 0});
            busy.push_back(&w);
        }
    if (fds.empty()) return;
    Emit(r.report);
    if (poll(fds.data(), fds.size(), -1) <= 0) return;
    char buffer[65536];
    for (size_t i = 0; i < fds.size(); i++) {
        if (!fds[i].revents) continue;
        Worker& w = *busy[i];
        ssize_t got = read(w.outcomesFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got > 0) w.inbox.append(buffer, size_t(got));
        size_t at = 0;
        Said s;
        while (TakeSaid(w.inbox, at, s)) TakeSaid(r, w, s);
        w.inbox.erase(0, at);
        if (got <= 0) WorkerEnded(r, w);
    }
}

int RunInWorkers(const std::vector<Job>& jobs, const ConvertOptions& options, RunGuard& guard,
                 Report& report, int workers, std::vector<Waits> waits,
                 std::vector<NameFacts> outs) {
    Run r{jobs, options, guard, report, std::move(waits), std::move(outs),
          std::vector<JobState>(jobs.size(), kWaiting), std::vector<Outcome>(jobs.size()),
          std::vector<Worker>(size_t(workers)), 0, 0, jobs.size()};
    // A worker that dies must not end the run through a pipe it leaves.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    // Every worker is started before this process converts anything itself.
    for (Worker& w : r.workers) StartWorker(w, r.workers, jobs, options);
    while (r.shown < jobs.size()) {
        StartJobs(r);
        while (r.shown < jobs.size() && r.state[r.shown] == kDone) {
            ShowProgress(report, r.shown, jobs[r.shown]);
            ShowOutcome(report, jobs[r.shown], r.outcomes[r.shown]);
            r.outcomes[r.shown] = Outcome{};
            r.shown++;
        }
        if (r.shown < jobs.size()) TakeOutcomes(r);
    }
    for (Worker& w : r.workers) CloseWorker(w);
    sigaction(SIGPIPE, &old, nullptr);
    ShowSummary(report);
    return report.failed;
}

}  // namespace

int DefaultJobs() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

int RunBatch(const std::vector<Job>& jobs, const ConvertOptions& options, int workers) {
    Report report;
    report.total = jobs.size();
    report.progress = jobs.size() >= size_t(kProgressFrom);
    report.tty = isatty(2);
    // The folders of the run are read once, not once for every output of a new name.
    KeepFolderNames();
    size_t most = std::min(jobs.size(), size_t(std::max(workers, 1)));
    // Every name is looked up once here, the inputs before anything is written.
    RunGuard guard;
    FolderKeys folders;
    std::vector<NameFacts> ins, outs;
    ins.reserve(jobs.size());
    guard.inputs.reserve(jobs.size());
    guard.outputs.reserve(jobs.size());
    for (const Job& job : jobs) {
        ins.push_back(LookAt(job.in, folders));
        if (ins.back().file) GuardInputFile(guard, job.in, ins.back().id);
    }
    int failed;
    if (most <= 1) {
        failed = RunInOrder(jobs, options, guard, report);
    } else {
        outs.reserve(jobs.size());
        for (const Job& job : jobs) outs.push_back(LookAt(job.out, folders));
        std::vector<Waits> waits = FindWaits(ins, outs);
        ins.clear();
        for (NameFacts& f : outs) f.key.clear(), f.key.shrink_to_fit();
        failed = RunInWorkers(jobs, options, guard, report, int(most), std::move(waits),
                              std::move(outs));
    }
    ForgetFolderNames();
    return failed;
}
