#include "drawmodule.h"

#include "output/emojiface.h"
#include "output/qtsetup.h"
#include "output/sheetexport.h"
#include "texts/datafolder.h"

#include <QGuiApplication>

#include <memory>

extern "C" __attribute__((visibility("default"))) const char* masuwaku_guibuild() {
    return masuwaku::guibuild;
}

extern "C" __attribute__((visibility("default"))) int masuwaku_export(int argc, char** argv,
                                                                      masuwaku::exportcall* call) {
    using namespace masuwaku;
    // PDF and PNG need Qt's fonts, and so an application object, but no display; an SVG needs
    // them to name the face of a character's chosen form.
    const std::unique_ptr<QGuiApplication> app = headlessapplication(argc, argv);
    if (const outcome<void> written = exportset(call->sheets, call->path, call->format, call->dpi);
        !written) {
        call->error = written.message();
        return 1;
    }
    call->missing = missingcharacters(call->sheets);
    return 0;
}

extern "C" __attribute__((visibility("default"))) int
masuwaku_listfolder(masuwaku::datafoldercall* call) {
    const masuwaku::outcome<masuwaku::datafolder> chosen = masuwaku::choosedatafolder(call->given);
    if (!chosen) {
        call->error = chosen.message();
        return 1;
    }
    call->folder = chosen->folder;
    return 0;
}
