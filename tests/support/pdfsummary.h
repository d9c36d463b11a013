#pragma once
// What poppler's pdfinfo and pdftotext say of a printed PDF: pages, page size as it
// shows (after the page rotation), and the text.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace masuwaku::testing {

// Where a word stands on the first page, in points as shown.
struct wordbox {
    QString word;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool horizontal() const { return xmax - xmin > ymax - ymin; }
};

struct pdfsummary {
    bool read = false;
    int pages = 0;
    double widthpt = 0; // as shown: rotated by the page's /Rotate
    double heightpt = 0;
    int rotation = 0;
    QString text;
    QString info;               // pdfinfo's own words, for messages
    std::vector<wordbox> words; // of the first page

    bool landscape() const { return widthpt > heightpt; }
    // The first box of a word, if it is there.
    std::optional<wordbox> find(const QString& word) const {
        for (const wordbox& box : words) {
            if (box.word == word) {
                return box;
            }
        }
        return std::nullopt;
    }
    // Matches a paper of w × h mm either way round, to a point.
    bool paperis(double wmm, double hmm) const {
        const double w = wmm * 72 / 25.4;
        const double h = hmm * 72 / 25.4;
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1.5; };
        return (near(widthpt, w) && near(heightpt, h)) || (near(widthpt, h) && near(heightpt, w));
    }
};

inline QString popplertool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (counted from 1) in drawing order, white space left out.
inline QString pagetext(const QString& path, int page) {
    return popplertool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")})
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

inline pdfsummary summarisepdf(const QString& path) {
    pdfsummary pdf;
    pdf.info = popplertool(QStringLiteral("pdfinfo"), {path});
    const auto number = [&](const QString& pattern) {
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(pdf.info);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    pdf.pages = static_cast<int>(number(QStringLiteral("Pages:\\s+(\\d+)")));
    pdf.rotation = std::max(0, static_cast<int>(number(QStringLiteral("Page rot:\\s+(\\d+)"))));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(pdf.info);
    if (pdf.pages < 0 || !size.hasMatch()) {
        return pdf;
    }
    pdf.widthpt = size.captured(1).toDouble();
    pdf.heightpt = size.captured(2).toDouble();
    if (pdf.rotation % 180 != 0) {
        std::swap(pdf.widthpt, pdf.heightpt);
    }
    pdf.text = popplertool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    const QString boxes =
        popplertool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), path, QStringLiteral("-")});
    static const QRegularExpression wordpattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = wordpattern.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pdf.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    pdf.read = true;
    return pdf;
}

} // namespace masuwaku::testing
