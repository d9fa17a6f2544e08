// Shared by the benchmark programs: repetitions, medians and the one-line report.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

struct TBenchResult {
    double ours, anchor;
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// A line whose work was not done says so and ends the program with a non-zero code: never a
/// ratio, never 0 taken for a fast run.
[[noreturn]] inline void BenchFallito(const char* name, const QString& why) {
    std::printf("%s: ERRORE %s\n", name, qPrintable(why));
    std::fflush(stdout);
    std::exit(1);
}

/// Checks that a side did the work it was timed for (rows read or written, a file's content, a
/// workbook's outcome).
inline void BenchVerifica(const char* name, bool done, const QString& what) {
    if (!done)
        BenchFallito(name, what);
}

/// At least this many pairs: the figures of a few milliseconds swing by a third between runs on
/// a 2-core machine, and a median of pairs needs more of them to settle.
constexpr int kMinimoCoppie = 11;

/// Runs `ours` and `anchor` as pairs, at least kMinimoCoppie of them (each side returns its own
/// measured seconds, after checking its work), alternating which side goes first, and prints
/// "NAME: ratio=R ours=X anchor=Y unit=s range=MIN-MAX pairs=N": R is the median of the pairs'
/// ratios, MIN-MAX their spread, X and Y the sides' medians. A time that is not positive fails
/// the line.
inline void RunBench(const char* name, int reps, const std::function<double(int)>& ours,
                     const std::function<double(int)>& anchor) {
    reps = std::max(reps, kMinimoCoppie);
    std::vector<double> o, a, r;
    for (int i = 0; i < reps; ++i) {
        // Alternate which side goes first so that neither always inherits the other's warm-up.
        double oi, ai;
        if (i % 2) {
            oi = ours(i);
            ai = anchor(i);
        } else {
            ai = anchor(i);
            oi = ours(i);
        }
        if (!(oi > 0) || !(ai > 0))
            BenchFallito(name, QStringLiteral("tempo non positivo (nostro %1 s, riferimento %2 s): "
                                              "il lavoro non è stato misurato")
                                   .arg(oi)
                                   .arg(ai));
        a.push_back(ai);
        o.push_back(oi);
        r.push_back(oi / ai);
    }
    std::printf("%s: ratio=%.3f ours=%.4f anchor=%.4f unit=s range=%.3f-%.3f pairs=%d\n", name,
                Median(r), Median(o), Median(a), *std::min_element(r.begin(), r.end()),
                *std::max_element(r.begin(), r.end()), reps);
    std::fflush(stdout);
}

inline double Seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

/// A line of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when unreadable.
inline long StatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

/// Resident memory of this process in kB.
inline long ResidentKb() {
    return StatusKb("VmRSS:");
}

/// Benchmarks that show windows run offscreen unless told otherwise.
inline void OffscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
