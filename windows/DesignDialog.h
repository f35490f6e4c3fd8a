#pragma once

#include <QDialog>

// A modal dialog of the game: yellow, a title bar with the caption only (no
// system menu, no close box), centred on the screen the first time it shows
// and left where it was afterwards. Escape does nothing: only its own button
// closes it. Standing alone, it never stays minimised: nothing else of the
// game would be on screen to bring it back.
class DesignDialog : public QDialog {
public:
    DesignDialog(const char* caption, QSize outerSize);

    // The main window: while it is on screen (and not minimised), the dialog
    // shows as its child, which is what lets a compositor place the dialog
    // over it.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    // Shows the dialog modally and returns when it closes.
    void ShowModal();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* owner_ = nullptr;
    bool shown_ = false;
};
