#pragma once

#include "GameWindow.h"

#include <QMessageBox>

#include <string>

class QWidget;

// A message of the game: no icon, one "OK", centred on the screen. Enter,
// Escape, the button or the close box dismiss it.
class GameMessageBox : public QMessageBox {
public:
    GameMessageBox(const std::string& text, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
};

// The end-of-game question: "&Abandon" then "&Retenter", the focus on
// "&Abandon". Escape does nothing; the close box counts as "&Retenter".
class EndOfGameBox : public QMessageBox {
public:
    EndOfGameBox(const std::string& text, QWidget* parent);

    game::EndChoice Ask();

    QPushButton* Abandon;
    QPushButton* Retenter;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
