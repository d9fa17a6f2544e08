/*
 * Checks the core framework one piece at a time: the INI reader and writer, Windows path
 * splitting, short dates, scripted dialogs, office lock files, the choice of language and the
 * compiled catalogues. Each test makes its files in its own TTestFolder, so the only state tests
 * share is the process environment, which the locale test saves and puts back. The INI tests go
 * from reading and in-place rewriting, to values that must read back equal or be refused with the
 * file left byte for byte as it was, to a file that must stay whole when its writer is killed in
 * the middle of a write. That last test needs the helper program to print a line before and after
 * each write and to flush it at once, so the test can tell where each kill landed.
 */
#include "framework/core/DataBreve.h"
#include "framework/core/FileAccess.h"
#include "framework/core/IniFile.h"
#include "framework/core/Lingua.h"
#include "framework/core/ScriptedDialogs.h"
#include "framework/core/WinPath.h"
#include "framework/core/ZavoError.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

namespace {
// The result is not checked: a file that cannot be opened reads as an empty array, so a test
// comparing bytes fails instead of crashing.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Truncate replaces all of an existing file, so a path can be written again within one test.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}
} // namespace

// A section or key is found whatever its case. Blanks around the key and the value are dropped,
// and double quotes around a value are taken off. A key of the same name in a later section does
// not answer for an earlier one.
TEST(IniFile, ReadsCaseInsensitivelyAndMissingKeysAreEmpty) {
    TTestFolder dir;
    const QString path = dir.Path("dati.ini");
    // The section is written in lowercase and the key with blanks around '=' and a trailing blank
    // after the value, so an exact-match lookup would miss all of them.
    WriteAll(path, "; commento\r\n[config]\r\nnome server = SRV01 \r\nAlias=\"ARCH\"\r\n"
                   "[ALTRO]\r\nNome Server=NO\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("CONFIG", "Nome Server"), "SRV01");
    EXPECT_EQ(ini.ReadString("Config", "ALIAS"), "ARCH");
    EXPECT_EQ(ini.ReadString("CONFIG", "PercorsoDatabase"), "");
    // The third argument is returned only when the key is not found; with two arguments a missing
    // key gives "".
    EXPECT_EQ(ini.ReadString("MANCA", "Alias", "x"), "x");
    // A file that does not exist reads like an empty one: no exception, just "".
    EXPECT_EQ(TIniFile(dir.Path("nessuno.ini")).ReadString("CONFIG", "Alias"), "");
}

// A rewrite changes only the line of the key it sets. A new key goes after the last key of its
// section, before the blank line. A new section is added at the end after a blank line, and every
// line keeps its CRLF ending.
TEST(IniFile, WriteKeepsEveryOtherLineAndTheLineEndings) {
    TTestFolder dir;
    const QString path = dir.Path("dati.ini");
    WriteAll(path, "; commento\r\n[CONFIG]\r\nAlias=A\r\n\r\n[ALTRO]\r\nX=1\r\n");
    TIniFile ini(path);
    ini.WriteString("config", "alias", "B");
    ini.WriteString("CONFIG", "Nome Server", "SRV");
    ini.WriteString("NUOVA", "K", "v");
    // The existing key takes the spelling of the call ("alias"), not the spelling of the file.
    // "Nome Server" lands before the blank line that closes CONFIG, and NUOVA follows after a
    // blank line of its own.
    EXPECT_EQ(ReadAll(path), QByteArray("; commento\r\n[CONFIG]\r\nalias=B\r\nNome Server=SRV\r\n"
                                        "\r\n[ALTRO]\r\nX=1\r\n\r\n[NUOVA]\r\nK=v\r\n"));
    EXPECT_EQ(TIniFile(path).ReadString("CONFIG", "ALIAS"), "B");
}

// A file with no BOM whose bytes are not valid UTF-8 is read in the ANSI encoding, and a later
// write keeps that encoding for the lines it does not change.
TEST(IniFile, AnsiFilesAreReadAndWrittenBackInTheirEncoding) {
    TTestFolder dir;
    const QString path = dir.Path("dati.ini");
    // The single byte after "citt" cannot start a valid UTF-8 sequence here, so reading it back as
    // "città" proves the ANSI fallback.
    WriteAll(path, "[CONFIG]\r\nPercorsoDatabase=D:\\Archivi\\citt\xe0.fdb\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("CONFIG", "PercorsoDatabase"),
              QString::fromUtf8("D:\\Archivi\\città.fdb"));
    ini.WriteString("CONFIG", "Alias", "X");
    // After an unrelated key is written, the line still holds the one ANSI byte and not a two-byte
    // UTF-8 form.
    EXPECT_TRUE(ReadAll(path).contains("citt\xe0.fdb"));
}

// A drive is "C:" or a UNC "\\host\share" prefix, and "" on a POSIX path. Folder keeps the
// trailing backslash. RelativeToDrive drops a matching drive whatever its case and returns the
// path unchanged when the drives differ.
TEST(WinPath, SplitsWindowsPaths) {
    EXPECT_EQ(WinPath::Drive("C:\\x\\y.fdb"), "C:");
    EXPECT_EQ(WinPath::Drive("\\\\host\\share\\x\\y.fdb"), "\\\\host\\share");
    EXPECT_EQ(WinPath::Drive("/home/x/y.fdb"), "");
    EXPECT_EQ(WinPath::Folder("C:\\x\\y.fdb"), "C:\\x\\");
    EXPECT_EQ(WinPath::FileName("C:\\x\\y.fdb"), "y.fdb");
    EXPECT_EQ(WinPath::RelativeToDrive("C:\\x\\y.fdb", "c:"), "x\\y.fdb");
    EXPECT_EQ(WinPath::RelativeToDrive("D:\\x\\y.fdb", "C:"), "D:\\x\\y.fdb");
    EXPECT_TRUE(WinPath::IsUnc("\\\\SRV\\C\\a.fdb"));
    // Three leading backslashes give no host name, so this is not a UNC path.
    EXPECT_FALSE(WinPath::IsUnc("\\\\\\x"));
    EXPECT_EQ(WinPath::FolderAnySep("/home/x/y.fdb"), "/home/x/");
}

// Day and month may have one or two digits, and blanks at the ends are ignored. A two-digit year
// reads as 2026 for "26" and as 1930 for "30", so the century depends on the two digits. An
// impossible day, a negative or five-digit year, an empty text or a word each give an invalid
// QDate instead of throwing.
TEST(DataBreve, ReadsTheShortFormatAndRefusesWhatIsNoDay) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {{"5/3/2024", QDate(2024, 3, 5)},
                 {" 05/03/2024 ", QDate(2024, 3, 5)},
                 {"15/08/26", QDate(2026, 8, 15)},
                 {"15/08/30", QDate(1930, 8, 15)},
                 {"29/02/2024", QDate(2024, 2, 29)},
                 {"29/02/2023", QDate()},
                 {"31/02/2024", QDate()},
                 {"5/3/-2025", QDate()}, // found by fuzzing
                 {"5/3/10000", QDate()},
                 {"01/01/0001", QDate(1, 1, 1)},
                 {"", QDate()},
                 {"oggi", QDate()}};
    // The text goes into the message so a failing case names itself.
    for (const auto& c : cases) {
        EXPECT_EQ(DataBreve(c.text), c.date) << c.text;
        // Only valid dates have a text form to read back.
        if (c.date.isValid()) {
            // Formatting then reading must give the same day. For QDate(1, 1, 1) a two-digit "01"
            // would read back as 1901 or 2001, so TestoDataBreve must write enough digits for year
            // 1 to survive.
            EXPECT_EQ(DataBreve(TestoDataBreve(c.date)), c.date) << c.text;
        }
    }
    // DataBreveValida is the variant that throws EZavoError on a text that DataBreve turns into an
    // invalid date.
    EXPECT_THROW(DataBreveValida("5/3/-2025"), EZavoError);
}

// While dialogs is alive, Dialogs() takes each question's answer from the front of its queue.
// Every text shown, warnings included, is recorded in order.
TEST(ScriptedDialogs, RecordsAndAnswersFromTheQueue) {
    TScopedDialogs dialogs;
    dialogs->answers.push_back(true);
    EXPECT_TRUE(Dialogs().Question("Procedere?"));
    // The one queued answer was used by the first question, so this one gets the default No.
    EXPECT_FALSE(Dialogs().Question("Ancora?")); // queue empty: No
    Dialogs().Warning("Attenzione");
    EXPECT_EQ(dialogs->Texts(), QStringList({"Procedere?", "Ancora?", "Attenzione"}));
}

// --- writes that read back equal, and a file that survives a kill ------------------------------

struct IniValue {
    // Becomes the gtest case name, through the naming lambda of the instantiation.
    const char* name;
    QString value;
    // Chooses the starting file: ANSI with no BOM, or UTF-8 with a BOM.
    bool ansiFile;
    // When true, WriteString must throw EZavoError and leave the file unchanged.
    bool refused;
    // Only the refused path uses this field; accepted cases always write into CONFIG.
    QString section = QStringLiteral("CONFIG");
};

class IniRoundTrip : public ::testing::TestWithParam<IniValue> {};

// Each value either reads back exactly as written, even with blanks at the ends, quotes, '=', ';'
// or a bracketed section name, or is refused with no byte of the file changed.
TEST_P(IniRoundTrip, ReadsBackEqualOrIsRefusedLeavingTheFileAsItWas) {
    const IniValue& c = GetParam();
    TTestFolder dir;
    const QString path = dir.Path("dati.ini");
    // Both files hold the same accented Alias line, so the test also checks that existing text
    // survives a write in each encoding.
    const QByteArray before = c.ansiFile ? QByteArray("[CONFIG]\r\nAlias=citt\xe0\r\n")
                                         : QByteArray("\xef\xbb\xbf[CONFIG]\r\nAlias=città\r\n");
    WriteAll(path, before);
    TIniFile ini(path);
    if (c.refused) {
        // The refused case passes c.section, so a section name that the file's encoding cannot
        // hold is refused like a value.
        EXPECT_THROW(ini.WriteString(c.section, "Valore", c.value), EZavoError);
        // A refusal must come before anything reaches the disk: the file is compared byte for byte
        // with what was written.
        EXPECT_EQ(ReadAll(path), before);
        return;
    }
    ini.WriteString("CONFIG", "Valore", c.value);
    // A fresh TIniFile reads from disk, so the check does not rest on anything the writer object
    // kept in memory.
    const TIniFile back(path);
    EXPECT_EQ(back.ReadString("CONFIG", "Valore", "<manca>"), c.value);
    // The accented line the write did not touch must still decode as "città".
    EXPECT_EQ(back.ReadString("CONFIG", "Alias"), QString::fromUtf8("città"));
    const QByteArray after = ReadAll(path);
    // The BOM is there exactly when the file started as UTF-8.
    EXPECT_EQ(after.startsWith("\xef\xbb\xbf"), !c.ansiFile); // the encoding is kept
    // The file started with two CRLF line ends; the one new key line makes three.
    EXPECT_EQ(after.count("\r\n"), 3);                        // one line more, same endings
}

// A line feed or carriage return is refused because it would split the value into more lines. The
// line_feed case would otherwise add an [ALTRO] section with its own key. A euro sign in an ANSI
// file is refused too.
INSTANTIATE_TEST_SUITE_P(
    , IniRoundTrip,
    ::testing::Values(IniValue{"plain", "SRV01", false, false}, IniValue{"empty", "", false, false},
                      IniValue{"blanks_at_the_ends", "  C:\\Archivi\\ ", false, false},
                      IniValue{"double_quoted", "\"ARCH\"", false, false},
                      IniValue{"single_quoted", "'x'", false, false},
                      IniValue{"one_quote", "l'archivio", false, false},
                      IniValue{"equals_and_semicolon", "a=b; c", false, false},
                      IniValue{"section_look_alike", "[ALTRO]", false, false},
                      IniValue{"accented_utf8", QString::fromUtf8("perché €"), false, false},
                      IniValue{"accented_ansi", QString::fromUtf8("perché"), true, false},
                      IniValue{"line_feed", "a\n[ALTRO]\nX=1", false, true},
                      IniValue{"carriage_return", "a\rb", false, true},
                      IniValue{"euro_in_ansi", QString::fromUtf8("5 €"), true, true},
                      // The section's name is written in the file's encoding too.
                      IniValue{"euro_section_in_ansi", "5", true, true, QString::fromUtf8("€")}),
    [](const auto& info) { return std::string(info.param.name); });

// The writer is killed as it begins its write number N (a different N each time): the file is
// whole afterwards, and at least some kills did land inside a write (the writer never said it
// ended that one), so the test is not passing on kills that fell between writes.
TEST(IniFile, AKilledWriterNeverLeavesAnEmptyOrCutFile) {
    TTestFolder dir;
    const QString path = dir.Path("dati.ini");
    // 2000 keys make the file large enough that a write takes long enough for a kill to land
    // inside it.
    QByteArray content = "[CONFIG]\r\n";
    for (int i = 0; i < 2000; ++i)
        content += "Chiave" + QByteArray::number(i) + "=valore di prova numero " +
                   QByteArray::number(i) + "\r\n";
    WriteAll(path, content);
    // damaged counts files found cut or emptied after a kill; inside counts kills that came before
    // the writer said it had ended its write.
    int damaged = 0, inside = 0;
    const int trials = 10;
    for (int trial = 0; trial < trials; ++trial) {
        // Write number N is 1 + 3 × trial, so trials 0 to 9 kill at writes 1, 4, … 28, at a
        // different point each time.
        const QByteArray signal = "inizio " + QByteArray::number(1 + 3 * trial) + "\n";
        QProcess writer;
        writer.start(ZELM_INI_WRITER, {path});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray said;
        // The loop reads standard output until the awaited line appears. If the writer exits
        // first, the loop stops and the assertion below shows the tail of what it said.
        while (!said.contains(signal) && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(5000);
            said += writer.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains(signal)) << said.right(200).toStdString();
        // The writer flushes "inizio N" before it calls WriteString, so the kill comes at the
        // start of write N or later.
        writer.kill();
        writer.waitForFinished();
        // Output printed before the kill is collected now; if "fine N" is missing, the process
        // died inside write N.
        said += writer.readAllStandardOutput();
        const QByteArray ended = "fine " + QByteArray::number(1 + 3 * trial) + "\n";
        inside += said.contains(ended) ? 0 : 1;
        const TIniFile ini(path);
        // Chiave0 is the first key and Chiave1999 the last, so an emptied file or a file cut
        // anywhere after its first line loses at least one of them.
        if (ini.ReadString("CONFIG", "Chiave0").isEmpty() ||
            ini.ReadString("CONFIG", "Chiave1999").isEmpty())
            ++damaged;
    }
    EXPECT_EQ(damaged, 0) << damaged << " of " << trials << " files emptied or cut";
    // At least half of the kills, 5 of 10, must fall inside a write, or the zero damage count
    // proves little.
    EXPECT_GE(inside, trials / 2) << "only " << inside << " of " << trials
                                  << " kills landed inside a write";
}

// --- an office's lock file left behind ---------------------------------------------------------

namespace {
// The lock file sits next to the target and is named ".~lock.<name>#". Its comma-separated fields
// carry the host and the profile URL, so the code under test can judge whether the office that
// wrote it still runs.
void WriteLock(const QString& target, const QString& host, const QString& profileUrl) {
    const QFileInfo info(target);
    WriteAll(info.absolutePath() + "/.~lock." + info.fileName() + '#',
             QString(",Mario Rossi,%1,10.12.2026 10:00,%2;").arg(host, profileUrl).toUtf8());
}
// Looks for the same lock file name that WriteLock writes.
bool LockExists(const QString& target) {
    const QFileInfo info(target);
    return QFileInfo::exists(info.absolutePath() + "/.~lock." + info.fileName() + '#');
}
} // namespace

// An empty reason from MotivoAccessoNegato means the file may be used. RimuoviBloccoOfficeOrfano
// returns true only when it removed a lock it judged stale.
TEST(FileAccess, StaleOfficeLocksGoLiveOnesStay) {
    TTestFolder dir;
    const QString target = dir.Path("scheda.xls");
    WriteAll(target, "x");
    const QString host = QSysInfo::machineHostName();

    // Our own private office's profile: the office that wrote it died while storing.
    WriteLock(target, host,
              QString("file:///tmp/zelm-office-%1-AbCdEf").arg(QCoreApplication::applicationPid()));
    // A leftover lu*.tmp next to the target must go along with the stale lock.
    WriteAll(dir.Path("lu12345.tmp"), "resti");
    EXPECT_EQ(MotivoAccessoNegato(target), "");
    EXPECT_FALSE(LockExists(target));
    EXPECT_FALSE(QFileInfo::exists(dir.Path("lu12345.tmp")));

    // A profile no office of this host uses any more; the target itself already deleted.
    QFile::remove(target);
    // Removing the stale lock must still work after the target itself is gone.
    WriteLock(target, host, "file:///tmp/zelm-office-999999-QwErTy");
    EXPECT_TRUE(RimuoviBloccoOfficeOrfano(target));
    EXPECT_FALSE(LockExists(target));

    // A lock cut short by the office's death names nobody: stale while no other office runs.
    const QFileInfo info(target);
    // A lock cut short has no host or profile at all, and it is still removed when no office runs.
    WriteAll(info.absolutePath() + "/.~lock." + info.fileName() + '#', ",Mario Ro");
    EXPECT_TRUE(RimuoviBloccoOfficeOrfano(target));

    // A live office on that profile, and a lock written on another workstation, are respected.
    WriteAll(target, "x");
    // The script is named soffice.bin so that the running shell's command line looks like an
    // office using the zelm-vivo-123 profile.
    const QString live = dir.Path("soffice.bin");
    WriteAll(live, "#!/bin/sh\nsleep 30\n");
    QProcess office;
    office.start("/bin/sh", {live, "-env:UserInstallation=file:///tmp/zelm-vivo-123"});
    ASSERT_TRUE(office.waitForStarted());
    // Until the shell runs the script under that name, its profile is nobody's.
    const auto running = [&office] {
        // /proc/<pid>/cmdline shows the arguments of the running program, so the profile appears
        // there only once the child runs the shell with the script.
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(office.processId()));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("zelm-vivo-123");
    };
    // Waits up to 3000 × 10 ms = 30 s. The script's sleep 30 keeps it alive long enough for the
    // checks that follow.
    for (int i = 0; i < 3000 && !running(); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(running());
    WriteLock(target, host, "file:///tmp/zelm-vivo-123");
    // With a live office on the profile, the lock is reported and kept.
    EXPECT_EQ(MotivoAccessoNegato(target), "Il file è aperto in LibreOffice");
    EXPECT_TRUE(LockExists(target));
    office.kill();
    office.waitForFinished();
    // The same lock is now stale and the reason is empty again, because its office was killed.
    EXPECT_EQ(MotivoAccessoNegato(target), ""); // its office has ended since
    // This lock uses the same dead profile that was removed as stale on this host. Written from
    // another host, it is left in place and the file is still reported as open.
    WriteLock(target, "altra-postazione", "file:///tmp/zelm-office-999999-QwErTy");
    EXPECT_FALSE(RimuoviBloccoOfficeOrfano(target));
    EXPECT_EQ(MotivoAccessoNegato(target), "Il file è aperto in LibreOffice");
}

// The language: the user's parameter first, then the C library's order of the locale variables;
// only an English locale gives English ("C.UTF-8" and any other stay Italian).
TEST(Lingua, TheParameterThenTheLocaleChoose) {
    using zelm::lingua::TLingua;
    // Each case sets the three locale variables and passes the parameter text; attesa is the
    // language expected.
    struct Caso {
        const char* parametro;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        TLingua attesa;
    } casi[] = {
        {"", "", "", "en_GB.UTF-8", TLingua::Inglese},
        {"", "", "", "C.UTF-8", TLingua::Italiano},
        {"", "", "", "", TLingua::Italiano},
        {"", "", "", "de_DE.UTF-8", TLingua::Italiano},
        {"", "", "", "en", TLingua::Inglese},
        {"", "", "it_IT.UTF-8", "en_US.UTF-8", TLingua::Italiano},
        {"", "en_IE.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", TLingua::Inglese},
        {"", "", "", "eno_XX", TLingua::Italiano},
        {"Inglese", "", "", "it_IT.UTF-8", TLingua::Inglese},
        {" english ", "", "", "C.UTF-8", TLingua::Inglese},
        {"Italiano", "en_GB.UTF-8", "", "", TLingua::Italiano},
        {"Klingon", "", "", "en_GB.UTF-8", TLingua::Inglese},
    };
    // The three variables are saved so that later tests in the process see the environment as it
    // was.
    const QByteArray salvate[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    // Empty strings set a variable to empty, and the cases show an empty variable gives way to the
    // next one. For example, LC_MESSAGES "it_IT" wins over LANG "en_US", while a non-empty LC_ALL
    // wins over both. "eno_XX" stays Italian, so only the language code "en" counts as English and
    // not any name starting with "en". A parameter is trimmed and matched whatever its case, and
    // an unknown one such as "Klingon" falls back to the locale.
    for (const Caso& c : casi) {
        qputenv("LC_ALL", c.lcAll);
        qputenv("LC_MESSAGES", c.lcMessages);
        qputenv("LANG", c.lang);
        EXPECT_EQ(zelm::lingua::Scelta(QString::fromUtf8(c.parametro)), c.attesa)
            << c.parametro << " / " << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
    }
    qputenv("LC_ALL", salvate[0]);
    qputenv("LC_MESSAGES", salvate[1]);
    qputenv("LANG", salvate[2]);
}

// The catalogues travel inside the program: a text, a plural in each language, and a text no
// catalogue has comes back as written.
TEST(Lingua, TheCompiledCataloguesTranslateWithoutChangingTheProcess) {
    using zelm::lingua::TLingua;
    using zelm::lingua::Traduci;
    // Traduci takes the language, a context, the source text and an optional count for %n. An
    // unknown context returns the source text unchanged.
    EXPECT_EQ(Traduci(TLingua::Inglese, "TQtDialogs", "Conferma"), QStringLiteral("Confirm"));
    EXPECT_EQ(Traduci(TLingua::Italiano, "TQtDialogs", "Conferma"), QStringLiteral("Conferma"));
    EXPECT_EQ(Traduci(TLingua::Inglese, "TFormCalendario", "%n schede", 1),
              QStringLiteral("1 sheet"));
    EXPECT_EQ(Traduci(TLingua::Inglese, "TFormCalendario", "%n schede", 3),
              QStringLiteral("3 sheets"));
    // The Italian source text is the plural form, so Italian goes through a catalogue too: a count
    // of 1 gives "1 scheda".
    EXPECT_EQ(Traduci(TLingua::Italiano, "TFormCalendario", "%n schede", 1),
              QStringLiteral("1 scheda"));
    EXPECT_EQ(Traduci(TLingua::Italiano, "TFormCalendario", "%n schede", 0),
              QStringLiteral("0 schede"));
    EXPECT_EQ(Traduci(TLingua::Inglese, "Nessuno", "Testo che nessuno traduce"),
              QStringLiteral("Testo che nessuno traduce"));
}
