// Counts the game's ticks per second at each of the five speeds, in the real
// windows, against the display's refresh rate. Run it on a real display:
//
//   build/bench/tick_rate

#include "FrameTimer.h"
#include "QtDrawing.h"
#include "ScriptedPlayer.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    const auto app = CreateApplication(argc, argv);
    drawing::InstallFontSubstitutions();
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    form1.UseDialogs(&form2, &form3);

    constexpr int MeasureMs = 3000;
    const int order[] = {2, 0, 1, 3, 4}; // "Moyenne" first: the new game's own choice
    std::size_t step = 0;
    int speed = -1; // the speed being measured; -1 before play starts
    int wantedSpeed = order[step];
    int ticks = 0;
    int lastAngle = 1000;
    QElapsedTimer clock;
    ScriptedPlayer player(form1);
    player.speed = wantedSpeed;
    player.onPlay = [&] {
        if (!form1.isActiveWindow())
            return;
        if (speed != wantedSpeed) {
            speed = wantedSpeed;
            ticks = 0;
            lastAngle = form1.State().Angle;
            clock.start();
            return;
        }
        if (form1.State().Angle != lastAngle) {
            lastAngle = form1.State().Angle;
            ++ticks;
        }
        if (clock.elapsed() >= MeasureMs) {
            std::printf("speed %d, interval %3d ms: %6.1f ticks/s (display %.1f Hz)\n", speed,
                        form1.DXTimer1->Interval(), ticks * 1000.0 / clock.elapsed(),
                        form1.screen()->refreshRate());
            std::fflush(stdout);
            if (++step == std::size(order)) {
                QCoreApplication::exit(0);
                return;
            }
            wantedSpeed = order[step];
            player.speed = wantedSpeed;
            QTimer::singleShot(0, form1.Button1, [&] { form1.Button1->click(); });
        }
    };
    player.Start(1, Qt::PreciseTimer);
    form1.Start();
    return QApplication::exec();
}
