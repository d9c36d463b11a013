#include "fonts.h"

#include "render/drawsurface.h"

namespace masuwaku {

namespace {

// Qt falls back per character along the list. IPAmj Mincho holds the rare kanji of names
// (𠮷) that no other face here has; a Mincho glyph beats a box even in a Gothic text.
const QString rarekanji = QStringLiteral("IPAmjMincho");

} // namespace

QStringList facesfor(std::string_view facename) {
    if (facename == fontmincho) {
        return {QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho"), rarekanji,
                QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    }
    if (facename == fontpgothic) {
        return {QStringLiteral("IPAexGothic"), QStringLiteral("IPAPGothic"),
                QStringLiteral("Noto Sans CJK JP"), rarekanji};
    }
    if (facename == fontgothic) {
        return {QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                QStringLiteral("Noto Sans CJK JP"), rarekanji};
    }
    QStringList faces{QString::fromUtf8(facename.data(), static_cast<qsizetype>(facename.size()))};
    faces << QStringLiteral("IPAexGothic") << QStringLiteral("Noto Sans CJK JP") << rarekanji;
    return faces;
}

void installfontsubstitutes() {
    for (std::string_view name :
         {fontmincho, fontgothic, fontpgothic, std::string_view("ＭＳ ゴシック"),
          std::string_view("ＭＳ Ｐ明朝")}) {
        const QString family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        QFont::insertSubstitutions(
            family,
            facesfor(name.find("明朝") != std::string_view::npos ? fontmincho : fontgothic));
    }
}

QFont sheetfont(std::string_view facename, double points, bool bold) {
    QFont font;
    font.setFamilies(facesfor(facename));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace masuwaku
