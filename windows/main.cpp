// Tambrelune: aim the arrow at the section of the book that the definition names.

#include "BackSurface.h"
#include "Design.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto app = CreateApplication(argc, argv);
    drawing::InstallFontSubstitutions();

    TForm1 form1;
    if (!form1.Ready()) {
        std::fprintf(stderr, "tambrelune: l'image de la flèche manque au programme\n");
        return 1;
    }
    TForm2 form2;
    TForm3 form3;
    form1.UseDialogs(&form2, &form3);
    QuitOnSignals([&form1] { form1.EndApplication(); });

    form1.Start();
    if (form1.Ended()) // a signal came while the first dialogs were up
        return 0;
    return QApplication::exec();
}
