#pragma once
// A CUPS scheduler of the test's own: configuration, spool and a local socket in a temporary
// folder, and queues that write every job as a PDF file there; or no scheduler at all. Nothing
// of the machine's own printing is read or changed. The program under test reaches either
// through CUPS_SERVER.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace masuwaku::testing {

// A PDF printer: pdftopdf from cups-filters makes the copies and fits the job to the paper;
// the file device writes what comes out.
inline constexpr const char* pdfprinterppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "MWPDF.PPD"
*Manufacturer: "Masuwaku"
*Product: "(Test PDF Printer)"
*ModelName: "Masuwaku test PDF printer"
*ShortNickName: "Masuwaku test PDF printer"
*NickName: "Masuwaku test PDF printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsManualCopies: True
*cupsFilter: "application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize B4/JIS B4: "<</PageSize[729 1032]>>setpagedevice"
*PageSize B5/JIS B5: "<</PageSize[516 729]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion B4/JIS B4: "<</PageSize[729 1032]>>setpagedevice"
*PageRegion B5/JIS B5: "<</PageSize[516 729]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea B4/JIS B4: "12 12 717 1020"
*ImageableArea B5/JIS B5: "12 12 504 717"
*ImageableArea Letter/US Letter: "12 12 600 780"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension B4/JIS B4: "729 1032"
*PaperDimension B5/JIS B5: "516 729"
*PaperDimension Letter/US Letter: "612 792"
)ppd";

struct commandresult {
    bool ok = false;
    QString output;
};

inline commandresult runcommand(const QString& program, const QStringList& arguments,
                                int timeoutms = 30000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutms) || !process.waitForFinished(timeoutms)) {
        process.kill();
        process.waitForFinished(1000);
        return {false, program + QStringLiteral(" did not run: ") + process.errorString()};
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output};
}

// No scheduler at all: libcups is pointed at a socket in a temporary folder that nobody
// listens on, so the process sees no printer, whatever the machine has.
class noscheduler {
public:
    noscheduler() : root(QDir::tempPath() + QStringLiteral("/mwnocups-XXXXXX")) {}

    QString socket() const { return root.filePath(QStringLiteral("none.sock")); }

    // Before anything asks for printers: libcups reads CUPS_SERVER once.
    void useinprocess() const {
        qputenv("CUPS_SERVER", socket().toLocal8Bit());
        qputenv("HOME", root.path().toLocal8Bit());
    }

private:
    QTemporaryDir root;
};

class privatecups {
public:
    // Lays out the folder; start() runs the scheduler. The socket path is known before,
    // so CUPS_SERVER can be set before anything asks for printers.
    privatecups() : root(QDir::tempPath() + QStringLiteral("/mwcups-XXXXXX")) {
        // The filters run as the lp user: they must reach the spool through this folder.
        QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
    }

    ~privatecups() { stop(); }
    privatecups(const privatecups&) = delete;
    privatecups& operator=(const privatecups&) = delete;

    QString folder() const { return root.path(); }
    QString socket() const { return root.filePath(QStringLiteral("cups.sock")); }
    QString errorlog() const {
        QFile log(root.filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

    // Points libcups at this scheduler, and its per-user files at the temporary folder.
    void useinprocess() const {
        qputenv("CUPS_SERVER", socket().toLocal8Bit());
        qputenv("HOME", root.path().toLocal8Bit());
    }

    // True once the scheduler answers; otherwise why() says what went wrong.
    bool start() {
        if (!root.isValid()) {
            return fail(QStringLiteral("no temporary folder"));
        }
        cupsd = findtool(QStringLiteral("cupsd"));
        lpadmin = findtool(QStringLiteral("lpadmin"));
        lpstat = findtool(QStringLiteral("lpstat"));
        if (cupsd.isEmpty() || lpadmin.isEmpty() || lpstat.isEmpty()) {
            return fail(QStringLiteral("cupsd, lpadmin or lpstat is not installed"));
        }
        for (const char* dir : {"spool", "cache", "state", "log", "ppd"}) {
            QDir(root.path()).mkpath(QString::fromLatin1(dir));
        }
        QDir(root.path()).mkpath(QStringLiteral("tmp"));
        chmod(root.filePath(QStringLiteral("tmp")).toLocal8Bit().constData(), 01777);
        const QString d = root.path();
        const QString conf = QStringLiteral("Listen %1\n"
                                            "LogLevel warn\n"
                                            "Browsing No\n"
                                            "BrowseLocalProtocols none\n"
                                            "WebInterface No\n"
                                            "DefaultAuthType None\n"
                                            "MaxJobs 0\n"
                                            "PreserveJobHistory No\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n"
                                            "</Location>\n"
                                            "<Policy default>\n  JobPrivateAccess all\n"
                                            "  JobPrivateValues none\n"
                                            "  SubscriptionPrivateAccess all\n"
                                            "  SubscriptionPrivateValues none\n"
                                            "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                            "</Policy>\n")
                                 .arg(socket());
        const QString files = QStringLiteral("ServerRoot %1\n"
                                             "RequestRoot %1/spool\n"
                                             "CacheDir %1/cache\n"
                                             "StateDir %1/state\n"
                                             "TempDir %1/tmp\n"
                                             "ErrorLog %1/log/error_log\n"
                                             "AccessLog %1/log/access_log\n"
                                             "PageLog %1/log/page_log\n"
                                             "FileDevice Yes\n"
                                             "ServerBin /usr/lib/cups\n"
                                             "DataDir /usr/share/cups\n")
                                  .arg(d);
        if (!writefile(QStringLiteral("cupsd.conf"), conf) ||
            !writefile(QStringLiteral("cups-files.conf"), files) ||
            !writefile(QStringLiteral("pdf.ppd"), QString::fromLatin1(pdfprinterppd))) {
            return fail(QStringLiteral("cannot write the configuration"));
        }
        scheduler.setProcessChannelMode(QProcess::MergedChannels);
        // A test that crashes must not leave its scheduler running.
        scheduler.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        scheduler.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                                root.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                                root.filePath(QStringLiteral("cups-files.conf"))});
        if (!scheduler.waitForStarted(10000)) {
            return fail(QStringLiteral("cupsd did not start: ") + scheduler.errorString());
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (scheduler.state() == QProcess::NotRunning) {
                return fail(QStringLiteral("cupsd stopped at once: ") +
                            QString::fromLocal8Bit(scheduler.readAll()) + errorlog());
            }
            if (QFileInfo::exists(socket()) && tool(lpstat, {QStringLiteral("-r")}).ok) {
                running = true;
                return true;
            }
            QThread::msleep(50);
        }
        stop();
        return fail(QStringLiteral("cupsd did not answer within 20 s: ") + errorlog());
    }

    void stop() {
        if (scheduler.state() != QProcess::NotRunning) {
            scheduler.terminate();
            if (!scheduler.waitForFinished(10000)) {
                scheduler.kill();
                scheduler.waitForFinished(5000);
            }
        }
        running = false;
    }

    bool isrunning() const { return running; }
    QString why() const { return reason; }

    // A queue writing each job to output, replacing the last one.
    commandresult addqueue(const QString& name, const QString& output, bool isdefault) {
        commandresult made =
            tool(lpadmin, {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("file://") + output, QStringLiteral("-P"),
                           root.filePath(QStringLiteral("pdf.ppd"))});
        if (made.ok && isdefault) {
            made = tool(lpadmin, {QStringLiteral("-d"), name});
        }
        return made;
    }

    commandresult removequeue(const QString& name) {
        return tool(lpadmin, {QStringLiteral("-x"), name});
    }

    // Waits until no job is left in any queue; false after the time is up.
    bool waitidle(int timeoutms = 60000) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutms) {
            const commandresult jobs = tool(lpstat, {QStringLiteral("-o")});
            if (jobs.ok && jobs.output.trimmed().isEmpty()) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    commandresult tool(const QString& program, QStringList arguments) const {
        arguments.prepend(socket());
        arguments.prepend(QStringLiteral("-h"));
        return runcommand(program, arguments);
    }

    QString lpstatpath() const { return lpstat; }

private:
    static QString findtool(const QString& name) {
        return QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
                   QStringLiteral("/bin")});
    }

    bool writefile(const QString& name, const QString& text) const {
        QFile file(root.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text.toUtf8()) == text.toUtf8().size();
    }

    // The project's test script sets MASUWAKU_REQUIRE_PRINTING: there a scheduler that cannot
    // start fails the test program, where elsewhere its printing tests are skipped.
    bool fail(const QString& why) {
        reason = why;
        if (!qEnvironmentVariableIsEmpty("MASUWAKU_REQUIRE_PRINTING")) {
            std::fprintf(stderr, "the private print scheduler is required: %s\n",
                         why.toLocal8Bit().constData());
            std::exit(1);
        }
        return false;
    }

    QTemporaryDir root;
    QProcess scheduler;
    QString cupsd;
    QString lpadmin;
    QString lpstat;
    QString reason;
    bool running = false;
};

// In a test program whose main() is cupsmain.cpp: its scheduler, running unless it could not
// start (its printing tests are then skipped, or the program fails where printing is required),
// and the default queue, which writes each job to printedpath().
extern privatecups* cups;
inline const QString queue = QStringLiteral("masuwakupdf");
inline QString printedpath() {
    return cups->folder() + QStringLiteral("/printed.pdf");
}

} // namespace masuwaku::testing
