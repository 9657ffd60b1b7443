// The jobs of a run of pixmonger-convert: one after the other in this process, or
// spread over worker processes (each with its own copy of the emulated machine) while
// this one keeps the guard, says everything in the order of the inputs, and runs
// itself the few jobs that must wait for an earlier one's file.
#include "frontends/convert/batch.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// What the run says on standard error, in the order of the inputs.
struct Report {
    size_t total = 0;
    bool progress = false, tty = false;
    int failed = 0;
};

void ShowProgress(const Report& r, size_t i, const Job& job) {
    if (!r.progress) return;
    std::fprintf(stderr, r.tty ? "\r\x1b[K[%zu/%zu] %s" : "[%zu/%zu] %s\n", i + 1, r.total,
                 job.in.c_str());
    std::fflush(stderr);
}

void ShowOutcome(Report& r, const Job& job, const Outcome& o) {
    if (r.progress && r.tty && (!o.ok || !o.note.empty())) std::fputs("\r\x1b[K", stderr);
    if (!o.note.empty())
        std::fprintf(stderr, "pixmonger-convert: %s: %s\n", job.in.c_str(), o.note.c_str());
    if (!o.ok) {
        r.failed++;
        std::fprintf(stderr, "pixmonger-convert: %s\n", o.error.c_str());
    }
}

void ShowSummary(const Report& r) {
    if (!r.progress) return;
    if (r.tty) std::fputs("\r\x1b[K", stderr);
    std::fprintf(stderr, "pixmonger-convert: %zu converted, %d failed\n", r.total - r.failed,
                 r.failed);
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
        ShowOutcome(report, jobs[i], ConvertHere(guard, jobs[i], options));
    }
    ShowSummary(report);
    return report.failed;
}

// ---- which jobs must wait for which ----

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

std::string IdText(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The file a name stands for in the run: the file the case-blind lookup reaches, or
// for a name of no file yet its folder and its name in lower case, which is the file
// the lookup will reach once any job makes it.
std::string FileKey(const std::string& name) {
    std::string path = ResolveName(name);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return "f" + IdText(st);
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (stat(dir.c_str(), &st) == 0) return "n" + IdText(st) + "/" + Lower(base);
    return "p" + Lower(path);
}

// For every job, the earlier jobs it must wait for (-1: none): the last to write its
// output's file or to read it, and the last to write its input's file. The others may
// run in any order with the same outcome as one after the other.
using Waits = std::array<long, 3>;
std::vector<Waits> FindWaits(const std::vector<Job>& jobs) {
    std::unordered_map<std::string, long> lastWriter, lastReader;
    auto last = [](const std::unordered_map<std::string, long>& m, const std::string& key) {
        auto it = m.find(key);
        return it == m.end() ? -1L : it->second;
    };
    std::vector<Waits> waits(jobs.size());
    for (size_t j = 0; j < jobs.size(); j++) {
        std::string out = FileKey(jobs[j].out), in = FileKey(jobs[j].in);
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

void PutText(std::string& message, const std::string& text) {
    uint32_t n = uint32_t(text.size());
    message.append(reinterpret_cast<const char*>(&n), sizeof n).append(text);
}

bool GetText(int fd, std::string& text) {
    uint32_t n;
    if (!ReadAll(fd, &n, sizeof n)) return false;
    text.resize(n);
    return ReadAll(fd, text.data(), n);
}

// A worker: job numbers in, outcomes out, until the run closes its pipe.
void WorkerLoop(int in, int out, const std::vector<Job>& jobs, const ConvertOptions& options) {
    uint32_t j;
    while (ReadAll(in, &j, sizeof j) && j < jobs.size()) {
        Outcome o;
        o.ok = ConvertFile(jobs[j].in, jobs[j].out, options, o.error, o.note);
        if (o.ok) o.written = ResolveName(jobs[j].out);
        std::string message(1, o.ok ? '1' : '0');
        PutText(message, o.error);
        PutText(message, o.note);
        PutText(message, o.written);
        if (!WriteAll(out, message.data(), message.size())) return;
    }
}

struct Worker {
    pid_t pid = -1;
    int jobsFd = -1, outcomesFd = -1;   // this process's ends of the two pipes
    long job = -1;                      // the job it converts, -1 while it waits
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
    w = Worker{pid, down[1], up[0], -1};
    return true;
}

// The outcome a worker sends for its job; a worker that ended instead (a crash) has
// its job failed with the signal, and is gone.
Outcome TakeOutcome(Worker& w, const Job& job) {
    Outcome o;
    char ok;
    if (ReadAll(w.outcomesFd, &ok, 1) && GetText(w.outcomesFd, o.error) &&
        GetText(w.outcomesFd, o.note) && GetText(w.outcomesFd, o.written)) {
        o.ok = ok == '1';
        return o;
    }
    int status = 0;
    close(w.jobsFd), close(w.outcomesFd);
    waitpid(w.pid, &status, 0);
    w = Worker{};
    o.ok = false;
    o.error = job.in + ": the conversion ended abnormally" +
              (WIFSIGNALED(status) ? std::string(" (") + strsignal(WTERMSIG(status)) + ")" : "");
    return o;
}

enum JobState : char { kWaiting, kRunning, kDone };

struct Run {
    const std::vector<Job>& jobs;
    const ConvertOptions& options;
    RunGuard& guard;
    Report& report;
    std::vector<Waits> waits;
    std::vector<JobState> state;
    std::vector<Outcome> outcomes;
    std::vector<Worker> workers;
    size_t firstWaiting = 0, shown = 0;
};

bool WaitsAreOver(const Run& r, size_t j) {
    for (long w : r.waits[j])
        if (w >= 0 && r.state[size_t(w)] != kDone) return false;
    return true;
}

void Finish(Run& r, size_t j, Outcome o) {
    if (o.ok && !o.written.empty()) {
        NoteFileMade(o.written);   // made by a worker: this process's lookup learns it
        GuardWritten(r.guard, r.jobs[j].in, r.jobs[j].out);
    }
    r.outcomes[j] = std::move(o);
    r.state[j] = kDone;
}

// A worker free for a job; null when all are busy, or none is left (busy is then
// false). A worker that ended is not started again: this process may have run the
// image library's threads by then, which a fork does not carry over whole.
Worker* IdleWorker(Run& r, bool& busy) {
    busy = false;
    for (Worker& w : r.workers) {
        if (w.pid > 0 && w.job < 0) return &w;
        busy = busy || w.pid > 0;
    }
    return nullptr;
}

// Starts what may start, in the order of the inputs: a job the guard refuses is done
// at once, one that waits for an earlier job's file runs here once that is done, the
// others go to idle workers.
void StartJobs(Run& r) {
    while (r.firstWaiting < r.jobs.size() && r.state[r.firstWaiting] != kWaiting) r.firstWaiting++;
    size_t end = std::min(r.jobs.size(), r.firstWaiting + kLookAhead);
    for (size_t j = r.firstWaiting; j < end; j++) {
        if (r.state[j] != kWaiting || !WaitsAreOver(r, j)) continue;
        const Job& job = r.jobs[j];
        if (MustWait(r.waits[j])) {
            Finish(r, j, ConvertHere(r.guard, job, r.options));
            continue;
        }
        Outcome refused;
        refused.error = GuardOutput(r.guard, job.in, job.out);
        if (!refused.error.empty()) {
            Finish(r, j, std::move(refused));
            continue;
        }
        bool busy;
        Worker* w = IdleWorker(r, busy);
        if (!w && busy) return;   // started once a worker is free
        uint32_t number = uint32_t(j);
        if (!w || !WriteAll(w->jobsFd, &number, sizeof number)) {
            if (w) CloseWorker(*w);   // no worker to be had: this process converts it
            Finish(r, j, ConvertHere(r.guard, job, r.options));
            continue;
        }
        w->job = long(j);
        r.state[j] = kRunning;
    }
}

// Waits for the next outcome of a busy worker and takes it.
void TakeNextOutcome(Run& r) {
    std::vector<pollfd> fds;
    std::vector<Worker*> busy;
    for (Worker& w : r.workers)
        if (w.pid > 0 && w.job >= 0) {
            fds.push_back({w.outcomesFd, POLLIN, 0});
            busy.push_back(&w);
        }
    if (fds.empty()) return;
    if (poll(fds.data(), fds.size(), -1) <= 0) return;
    for (size_t i = 0; i < fds.size(); i++) {
        if (!fds[i].revents) continue;
        Worker& w = *busy[i];
        size_t j = size_t(w.job);
        Outcome o = TakeOutcome(w, r.jobs[j]);
        if (w.pid > 0) w.job = -1;
        Finish(r, j, std::move(o));
    }
}

int RunInWorkers(const std::vector<Job>& jobs, const ConvertOptions& options, RunGuard& guard,
                 Report& report, int workers) {
    Run r{jobs, options, guard, report, FindWaits(jobs), std::vector<JobState>(jobs.size(), kWaiting),
          std::vector<Outcome>(jobs.size()), std::vector<Worker>(size_t(workers)), 0, 0};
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
        if (r.shown < jobs.size()) TakeNextOutcome(r);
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
    RunGuard guard;
    std::vector<std::string> inputs;
    for (const Job& job : jobs) inputs.push_back(job.in);
    GuardInputs(guard, inputs);
    size_t most = std::min(jobs.size(), size_t(std::max(workers, 1)));
    int failed = most <= 1 ? RunInOrder(jobs, options, guard, report)
                           : RunInWorkers(jobs, options, guard, report, int(most));
    ForgetFolderNames();
    return failed;
}
