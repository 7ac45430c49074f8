// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>
#include <functional>
#include <memory>
#include <string>

class QApplication;
class QWidget;

namespace forms {

class Form;

enum class MessageButtons { Ok, YesNoCancel };
enum class MessageIcon { None, Warning };
enum class MessageResult { Ok, Yes, No, Cancel };

// The application object: owns the Qt application and the forms, runs the
// message loop and shows errors. The first form created is the main form;
// closing it ends the loop.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates a form owned by the application.
    template <class F>
    F* createForm() {
        auto* form = new F();
        adopt(form);
        return form;
    }

    // Runs `startUp` (which creates the forms), shows the main form and runs
    // the message loop until the main form closes. An error during start-up
    // is shown in the error box and ends the program. Always returns 0, the
    // process's exit code.
    int run(const std::function<void()>& startUp);

    // Ends the message loop once the current event has been handled.
    static void terminate();

    // The standard error box: the message, the application's title as caption.
    static void showError(const std::string& message);
    // A modal message box of the application.
    static MessageResult messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                                    MessageIcon icon);

    Form* mainForm() const;

    // Whether the desktop session may end (log-off, shutdown) as far as the
    // program is concerned: the main form's close query answers.
    bool mayEndSession();

private:
    void adopt(Form* form);

    struct Forms;
    std::unique_ptr<QApplication> qt_;
    std::unique_ptr<QTranslator> qtTranslations_;
    std::unique_ptr<QTranslator> ownTranslations_;
    std::unique_ptr<Forms> forms_;
};

// Keeps Qt's own dialogs from reading or writing the user's configuration
// folder; done by Application, public for programs that build their own
// QApplication (tests).
void keepQtSettingsAway();

// The program's font at 11 pixels: a CJK sans serif close to the 8-point
// description font. Built into the program, when the build could make it,
// as the Traditional Chinese face of Noto Sans CJK cut down to the
// characters of the program's texts.
void useProgramFont();

// Tells fontconfig, unless the user did, that the program's texts are
// Traditional Chinese, so that characters missing from the program's font
// come from Traditional Chinese fonts whatever the locale. Done by
// Application before Qt starts, as fontconfig reads it once.
void preferTraditionalChineseFonts();

// The family useProgramFont() sets: the built-in font's, or the system's
// Noto Sans CJK TC when none is built in.
QString programFontFamily();

// Qt's own Traditional Chinese catalogue (qtbase_zh_TW) from `folder`, Qt's
// translations folder unless given, installed for the application so that
// Qt's dialogs and standard buttons speak the program's language whatever the
// user's locale. Null, silently, when the catalogue cannot be loaded: Qt
// then stays in English. The translator is removed when destroyed.
std::unique_ptr<QTranslator> installQtTranslations(const QString& folder = {});

// The program's own catalogue, built into it: Traditional Chinese for the
// texts of Qt's dialogs that Qt's catalogue leaves in English. Installed
// after Qt's, so that it is asked first.
std::unique_ptr<QTranslator> installOwnTranslations();

}  // namespace forms
