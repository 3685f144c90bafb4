// The GUI entry: the error handler as the application object, the section
// model, the main window, the event loop.
#include <sys/resource.h>

#include "model/unt_struktury.h"
#include "ui/data/unt_dane.h"
#include "ui/main/unt_skorva3D.h"

int main(int argc, char** argv) {
    // Every error an event handler lets through ends up in TExcept::notify.
    TExcept application(argc, argv);
    TExcept::Set_Title(QStringLiteral("Skorva N-M"));
    // Polish at start, Qt's own dialog texts included.
    TExcept::Set_Language(0);
    QCoreApplication::setApplicationName(QStringLiteral("skorva"));
    // The desktop entry skorva.desktop: the desktop finds the menu icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("skorva"));

    // High priority is best effort: an ordinary user may not raise it.
    (void)setpriority(PRIO_PROCESS, 0, -10);

    TGlobal model;
    int exit_code = 0;
    {
        Tfrm_Skorva3D window(model);
        window.show();
        window.activateWindow();
        exit_code = application.exec();
    }
    return exit_code;
}
