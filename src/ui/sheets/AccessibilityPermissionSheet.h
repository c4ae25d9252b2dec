#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace kivo {

class AccessibilityPermissionFlow;
class SpokenNotice;
struct UiContext;

// Asks for what a browser without scripting needs: the accessibility permission (why, three steps) and, in
// a GNOME Shell Wayland session, Kivo's shell extension (one more step, with a button that turns it on
// where the shell knows it); the three answers (never for this browser, later, open the settings now).
// Where accessibility is already on, only the extension's step shows, without the settings button. Return
// answers the first step left: open the settings, or else turn the extension on. The steps follow the flow
// while the sheet is open.
class AccessibilityPermissionSheet : public QDialog {
    Q_OBJECT
public:
    AccessibilityPermissionSheet(AccessibilityPermissionFlow& flow, const UiContext& ui, QWidget* parent);

    QPushButton* grantButton() const { return grant_; }
    QPushButton* laterButton() const { return later_; }
    QPushButton* suppressButton() const { return suppress_; }
    QPushButton* enableExtensionButton() const { return enableExtension_; }

private:
    void showSteps();

    AccessibilityPermissionFlow& flow_;
    const UiContext& ui_;
    QLabel* title_;
    QLabel* description_;
    QWidget* accessibilitySteps_;
    int accessibilityStepCount_ = 0;
    QWidget* extensionStep_;
    QLabel* extensionText_;
    QPushButton* enableExtension_;
    SpokenNotice* notice_;
    QPushButton* grant_;
    QPushButton* later_;
    QPushButton* suppress_;
    bool extensionAsked_ = false; // once shown, the extension's step stays, telling its new state
};

} // namespace kivo
