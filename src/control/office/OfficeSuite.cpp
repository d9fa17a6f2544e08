// The office's process, one for the whole application: started on first use (or ahead of it)
// with a private profile, connected through a named pipe, restarted when it died, killed at
// exit. The documents it holds are Spreadsheet.cpp's.
#include "OfficeSuite.h"
#include "Descrittori.h"
#include "UnoSupporto.h"

#include "framework/core/Log.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/bridge/XBridgeFactory2.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace PonteUno;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;

namespace {
const char* kProgramDir = "/usr/lib/libreoffice/program";
} // namespace

QString TOfficeSuite::FileUrl(const QString& path, bool escapeSpaces) {
    QString p = QFileInfo(path).absoluteFilePath();
    p.replace('\\', '/');
    if (p.startsWith('/'))
        p.remove(0, 1);
    if (escapeSpaces)
        p.replace(' ', QStringLiteral("%20"));
    return QStringLiteral("file:///") + p;
}

// --- the office process -----------------------------------------------------------------------
struct TOfficeSuite::Impl {
    pid_t pid = 0;
    int starts = 0;
    std::unique_ptr<QTemporaryDir> profile;
    QString pipe;
    // The named sockets the running office listens on (its own pipe, the office's single-instance
    // pipe): the office never removes them when it is killed, so they go when it has ended.
    std::vector<std::string> pipeFiles;
    Reference<uno::XComponentContext>& local = Refs().local;
    Reference<uno::XComponentContext>& remote = Refs().remote;
    Reference<frame::XDesktop2>& desktop = Refs().desktop;

    // The bridge's references live on the heap and are never destroyed: at process exit the
    // bridge libraries may already be gone, and releasing a proxy then would crash.
    struct TRefs {
        Reference<uno::XComponentContext> local, remote;
        Reference<frame::XDesktop2> desktop;
    };
    static TRefs& Refs() {
        static TRefs* refs = new TRefs;
        return *refs;
    }

    // The process's state is shared with the thread that starts the office ahead of its first
    // use: every start, check and kill holds this lock (a start in progress is waited for).
    std::recursive_mutex lock;
    // That thread lives until the process ends: the office is told to die with the thread that
    // forked it (PR_SET_PDEATHSIG follows the thread, not the process).
    std::thread anticipo;
    std::mutex anticipoLock;
    std::condition_variable anticipoSveglia;
    bool anticipoChiesto = false, anticipoFine = false;

    /// The office answers neither of two documents created or loaded at the same moment (seen
    /// just after a start: the warm-up's empty workbook and a user's first import, each
    /// waiting on the bridge for ever). Documents are opened one at a time; the warm-up holds
    /// it for its whole round, so a user's first document follows it.
    std::recursive_mutex apertura;

    /// The office process as last spawned, readable without the lock (by the end of the
    /// application while a start holds it).
    std::atomic<pid_t> pidVisibile{0};

    ~Impl() {
        FermaAnticipo();
        KillProcess();
    }

    /// Ends the office before the process's exit tears down the bridge's statics (its type
    /// registry above all): the bridge's threads, still answering an office that lives, would
    /// use them after they are freed. Constructed after those statics, hence destroyed before.
    struct TFineUscita {
        ~TFineUscita() { TOfficeSuite::Instance().d->Kill(); }
    };

    /// The office ends with the application object, while Qt and the bridge are whole (a
    /// process without one ends it in the destructor above).
    void FineConLApplicazione() {
        static std::once_flag once;
        std::call_once(once, [] {
            qAddPostRoutine([] {
                Impl& d = *TOfficeSuite::Instance().d;
                d.FermaAnticipo();
                d.Kill();
            });
        });
    }

    /// Ends the starting thread before the application's own objects go: a start under way is
    /// cut short (its office killed, so that the thread's wait for it ends at once).
    void FermaAnticipo() {
        {
            const std::lock_guard g(anticipoLock);
            if (anticipoFine)
                return;
            anticipoFine = true;
        }
        anticipoSveglia.notify_one();
        if (!anticipo.joinable())
            return;
        if (const pid_t starting = pidVisibile.load(); starting > 0)
            kill(-starting, SIGKILL);
        anticipo.join();
    }

    void Anticipa() {
        {
            const std::lock_guard g(anticipoLock);
            if (anticipoFine)
                return;
            if (!anticipo.joinable()) {
                anticipo = std::thread([this] { CicloAnticipo(); });
                // Joined when the application object goes, before the statics of Qt and of the
                // bridge that a start in progress still uses.
                FineConLApplicazione();
            }
            anticipoChiesto = true;
        }
        anticipoSveglia.notify_one();
    }

    void CicloAnticipo() {
        std::unique_lock g(anticipoLock);
        for (;;) {
            anticipoSveglia.wait(g, [this] { return anticipoChiesto || anticipoFine; });
            if (anticipoFine)
                return;
            anticipoChiesto = false;
            g.unlock();
            try {
                Desktop();
                Riscalda();
            } catch (...) {
                // The first real use starts it again and reports the failure to its caller.
            }
            g.lock();
        }
    }

    /// The spreadsheet module and its Excel filters load on their first document: an empty
    /// workbook stored as Excel 97 and read back, hidden, makes the user's first import or
    /// export as quick as the next. The file stays inside the office's profile, which goes with
    /// the office (or with the next start, after a kill).
    void Riscalda() {
        QString xls;
        {
            const std::lock_guard g(lock);
            if (!profile)
                return;
            xls = profile->filePath(QStringLiteral("tmp/riscaldamento.xls"));
        }
        const std::lock_guard a(apertura);
        TOfficeSuite::Instance().NewSpreadsheet()->StoreAsExcel97(xls);
        TOfficeSuite::Instance().LoadSpreadsheet(xls);
        QFile::remove(xls);
    }

    void KillProcess() {
        const std::lock_guard g(lock);
        if (pid > 0) {
            qCInfo(zelmOffice) << "fine dell'ufficio, processo" << pid;
            kill(-pid, SIGTERM);
            for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
                QThread::msleep(20);
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = 0;
        }
        Ended();
    }

    /// The office process is gone: what it left in the shared temporary folder goes too.
    void Ended() {
        zelm::office::RemoveSockets(pipeFiles);
        pipeFiles.clear();
    }

    /// Notes the office's sockets, in memory and in its profile (whence a later process removes
    /// them when this one dies without doing so).
    static constexpr const char* kListaPipe = "pipes"; ///< in the profile, one path a line

    void RecordPipes() {
        pipeFiles = zelm::office::SocketPaths(pid);
        QFile list(profile->filePath(QLatin1String(kListaPipe)));
        if (list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (const std::string& path : pipeFiles)
                list.write(QByteArray::fromStdString(path) + '\n');
    }

    bool Alive() {
        const std::lock_guard g(lock);
        if (pid <= 0)
            return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            qCWarning(zelmOffice) << "l'ufficio è terminato da sé, processo" << pid << "stato"
                                  << status;
            pid = 0;
            Ended();
            return false;
        }
        return true;
    }

    void Kill() {
        const std::lock_guard g(lock);
        desktop.clear();
        remote.clear();
        KillProcess();
        DisposeBridges();
    }

    /// Ends the bridge to an office that is gone, and waits for its reader and writer threads:
    /// left to notice the death on their own, they would still be freeing memory while the
    /// process exits and the bridge's libraries tear their statics down.
    void DisposeBridges() {
        if (!local.is())
            return;
        try {
            const Reference<bridge::XBridgeFactory2> factory = bridge::BridgeFactory::create(local);
            for (const Reference<bridge::XBridge>& b : factory->getExistingBridges())
                if (const Reference<lang::XComponent> c{b, UNO_QUERY}; c.is())
                    c->dispose(); // joins the bridge's threads
        } catch (const uno::Exception&) {
            // a bridge already torn down: nothing left to wait for
        }
    }

    void Spawn() {
        const QByteArray program = QByteArray(kProgramDir) + "/soffice.bin";
        const QByteArray profileArg =
            "-env:UserInstallation=" + TOfficeSuite::FileUrl(profile->path()).toUtf8();
        const QByteArray accept = "--accept=pipe,name=" + pipe.toUtf8() + ";urp;";
        // A temporary folder of its own, inside the profile: what the office leaves there goes
        // with the profile. The environment is prepared here: the child of a threaded process
        // may not allocate.
        const QByteArray tempDir = profile->filePath(QStringLiteral("tmp")).toLocal8Bit();
        QDir().mkpath(QString::fromLocal8Bit(tempDir));
        std::vector<QByteArray> envStore;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0)
                envStore.emplace_back(*e);
        envStore.push_back("TMPDIR=" + tempDir);
        std::vector<const char*> envp;
        for (const QByteArray& e : envStore)
            envp.push_back(e.constData());
        envp.push_back(nullptr);
        const pid_t parent = getpid();
        const long limit = zelm::office::DescriptorLimit();
        pid = fork();
        if (pid < 0)
            throw EOfficeError(
                QCoreApplication::translate("OfficeSuite", "Impossibile avviare LibreOffice"));
        if (pid > 0)
            pidVisibile = pid;
        if (pid == 0) {
            setsid(); // its own process group: shutdown kills the office and its helpers
            // The office ends with the process that started it, however that one ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127); // the parent died before the request took effect
            // Nothing of the host crosses the exec but the standard streams: an inherited
            // database file would keep its locks for as long as the office lives.
            zelm::office::CloseDescriptorsFrom(3, limit);
            const char* argv[] = {
                program.constData(),    "--headless",       "--invisible",   "--nologo",
                "--norestore",          "--nodefault",      "--nolockcheck", "--nofirststartwizard",
                profileArg.constData(), accept.constData(), nullptr};
            execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp.data()));
            _exit(127);
        }
    }

    /// The profile's settings. The office shows dates, numbers and the built-in "system" formats
    /// of a workbook in its locale setting, which otherwise follows LANG/LC_* of whoever started
    /// this process: it is fixed to Italian so that a sheet reads the same under cron, a
    /// container or a German desktop.
    ///
    /// The profile also says that this version of the office has run before: an office that
    /// finds itself upgraded runs its graphics self-tests (about 4 s of drawing, no use to a
    /// headless office), and a new profile looks like an upgrade at every start.
    static void WriteSettings(const QString& profileDir) {
        const QString user = profileDir + QStringLiteral("/user");
        QDir().mkpath(user);
        QFile file(user + QStringLiteral("/registrymodifications.xcu"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EOfficeError(
                QCoreApplication::translate("OfficeSuite",
                                            "Impossibile preparare il profilo di LibreOffice: ") +
                file.errorString());
        QByteArray items =
            R"(<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>it-IT</value></prop></item>
)";
        if (const QByteArray versione = VersioneUfficio(); !versione.isEmpty())
            items +=
                R"(<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>)" +
                versione + "</value></prop></item>\n";
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
)" + items + "</oor:items>\n");
    }

    /// The installed office's version ("7.4") as its own registry states it, read once; empty
    /// when it cannot be read (the office then only starts slower).
    static QByteArray VersioneUfficio() {
        static const QByteArray versione = [] {
            QFile f(QByteArray(kProgramDir) + "/../share/registry/main.xcd");
            if (!f.open(QIODevice::ReadOnly))
                return QByteArray();
            const QByteArray xcd = f.readAll();
            const qsizetype prop = xcd.indexOf(R"(oor:name="ooSetupVersion">)");
            const qsizetype from = prop < 0 ? -1 : xcd.indexOf("<value>", prop);
            const qsizetype to = from < 0 ? -1 : xcd.indexOf("</value>", from);
            if (to < 0 || to - from > 40)
                return QByteArray();
            const QByteArray v = xcd.mid(from + 7, to - from - 7).trimmed();
            static const QRegularExpression forma(QStringLiteral("^\\d+\\.\\d+$"));
            return forma.match(QString::fromLatin1(v)).hasMatch() ? v : QByteArray();
        }();
        return versione;
    }

    /// Profiles left in the temporary folder by processes that no longer exist.
    static void RemoveOrphanProfiles() {
        const QDir temp(QDir::tempPath());
        static const QRegularExpression name(QStringLiteral("^zelm-office-(\\d+)-"));
        for (const QString& entry :
             temp.entryList({QStringLiteral("zelm-office-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const auto m = name.match(entry);
            if (!m.hasMatch())
                continue;
            const pid_t owner = static_cast<pid_t>(m.captured(1).toLongLong());
            if (owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH)
                continue;
            QFile list(QDir(temp.filePath(entry)).filePath(QLatin1String(kListaPipe)));
            if (list.open(QIODevice::ReadOnly)) {
                std::vector<std::string> pipes;
                for (const QByteArray& line : list.readAll().split('\n'))
                    if (!line.isEmpty())
                        pipes.push_back(line.toStdString());
                zelm::office::RemoveSockets(pipes);
            }
            QDir(temp.filePath(entry)).removeRecursively();
        }
    }

    void Start() {
        Kill();
        // Writing to the bridge of an office that just died must fail as an error, not end this
        // process: a broken pipe is ignored unless the application chose a handler of its own.
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
        if (!local.is()) {
            // The bridge's own bootstrap data lives beside the office's programs.
            setenv(
                "URE_BOOTSTRAP",
                (QByteArray("vnd.sun.star.pathname:") + kProgramDir + "/fundamentalrc").constData(),
                0);
            local = Guard([] { return cppu::defaultBootstrap_InitialComponentContext(); });
        }
        ++starts;
        FineConLApplicazione();
        RemoveOrphanProfiles();
        // The profile's name carries this process's id: a later start recognises the profile
        // of a process that died without removing it.
        profile = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + QStringLiteral("/zelm-office-%1-XXXXXX").arg(getpid()));
        pipe = QStringLiteral("zelm_office_%1_%2").arg(getpid()).arg(starts);
        WriteSettings(profile->path());
        Spawn();
        Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        const OUString url = ToOU("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
        QElapsedTimer deadline;
        deadline.start();
        int restarts = 0;
        while (true) {
            try {
                remote.set(resolver->resolve(url), UNO_QUERY_THROW);
                desktop = frame::Desktop::create(remote);
                RecordPipes();
                qCInfo(zelmOffice).noquote()
                    << "ufficio avviato: processo" << pid << "in" << deadline.elapsed() << "ms,"
                    << "avvio numero" << starts << "," << kProgramDir;
                static TFineUscita fine;
                return;
            } catch (const connection::NoConnectException&) {
                // not listening yet
            } catch (const uno::Exception& e) {
                Kill();
                Rethrow(e);
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                // A fresh profile makes the first start end with 81 ("restart me").
                if (WIFEXITED(status) && WEXITSTATUS(status) == 81 && restarts++ < 2) {
                    qCInfo(zelmOffice) << "l'ufficio chiede di ripartire (profilo nuovo)";
                    Spawn();
                    continue;
                }
                qCWarning(zelmOffice) << "l'ufficio si è chiuso all'avvio, stato" << status;
                throw EOfficeError(
                    QCoreApplication::translate("OfficeSuite",
                                                "LibreOffice si è chiuso all'avvio (codice %1)")
                        .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
            }
            if (deadline.elapsed() > 60000) {
                qCWarning(zelmOffice) << "l'ufficio non risponde all'avvio dopo"
                                      << deadline.elapsed() << "ms: terminato";
                Kill();
                throw EOfficeError(QCoreApplication::translate(
                    "OfficeSuite", "LibreOffice non risponde all'avvio"));
            }
            QThread::msleep(50);
        }
    }

    /// The desktop of a live office, starting or restarting the process as needed.
    Reference<frame::XDesktop2> Desktop() {
        const std::lock_guard g(lock);
        if (!Alive() || !desktop.is())
            Start();
        return desktop;
    }
};

TOfficeSuite::TOfficeSuite() : d(std::make_unique<Impl>()) {}
TOfficeSuite::~TOfficeSuite() = default;

TOfficeSuite& TOfficeSuite::Instance() {
    // Never destroyed before the process ends: the static's destructor kills the office.
    static TOfficeSuite suite;
    return suite;
}

bool TOfficeSuite::Running() const {
    return d->Alive();
}
qint64 TOfficeSuite::ProcessId() const {
    const std::lock_guard g(d->lock);
    return d->Alive() ? d->pid : 0;
}
int TOfficeSuite::StartCount() const {
    const std::lock_guard g(d->lock);
    return d->starts;
}
void TOfficeSuite::AvviaInAnticipo() {
    d->Anticipa();
}
void TOfficeSuite::Shutdown() {
    d->Kill();
}

template <typename F>
static std::unique_ptr<TSpreadsheet> WithRestart(TOfficeSuite::Impl& d, F&& open) {
    // A died or disposed office is restarted once and the document opened again.
    for (int attempt = 0;; ++attempt) {
        try {
            return open(d.Desktop());
        } catch (const lang::DisposedException& e) {
            if (attempt > 0)
                throw EOfficeError(ToQ(e.Message));
        } catch (const uno::RuntimeException& e) {
            if (attempt > 0 || d.Alive())
                throw EOfficeError(ToQ(e.Message));
        } catch (const uno::Exception& e) {
            Rethrow(e);
        }
        d.Kill();
    }
}

std::unique_ptr<TSpreadsheet> TOfficeSuite::NewSpreadsheet() {
    return WithRestart(*d, [this](Reference<frame::XDesktop2> desktop) {
        const Sequence<beans::PropertyValue> props = One(Prop("Hidden", Any(true)));
        const std::lock_guard a(d->apertura);
        return ApriFoglio(desktop, d->remote, "private:factory/scalc", props);
    });
}

std::unique_ptr<TSpreadsheet> TOfficeSuite::LoadSpreadsheet(const QString& path,
                                                            const QString& filter) {
    const OUString url = ToOU(FileUrl(path));
    return WithRestart(*d, [&](Reference<frame::XDesktop2> desktop) {
        // Hidden: a headless office must not try to show a loaded document in a frame.
        Sequence<beans::PropertyValue> props = One(Prop("Hidden", Any(true)));
        if (!filter.isEmpty()) {
            props.realloc(2);
            props.getArray()[1] = Prop("FilterName", Any(ToOU(filter)));
        }
        const std::lock_guard a(d->apertura);
        return ApriFoglio(desktop, d->remote, url, props);
    });
}
