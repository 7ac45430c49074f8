// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QSettings>
#include <QTranslator>
#include <QWidget>
#include <vector>

#include "forms/display_start.h"
#include "forms/form.h"
#include "forms/guard.h"
#include "pictures/file_io.h"

namespace forms {

namespace {

// Qt builds its application name from argv[0]; the program reads no command
// line, so Qt gets nothing else.
int qtArgc = 1;
char qtProgramName[] = "huabu";
char* qtArgv[] = {qtProgramName, nullptr};

// Every event Qt delivers passes here. Handlers bound to events already run
// through the guard; this catches what escapes Qt's own event handlers (an
// allocation failing while painting, say), so that it is shown and the loop
// goes on instead of unwinding through Qt and ending the program.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            showCurrentError();
            return false;
        }
    }
};

// Ends the message loop on Qt's quit request without closing the windows
// first, as Qt would: by then the main form's close query has had its say
// (its close, or the session's end), and no handler runs at shutdown.
class QuitWithoutClosing : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        QCoreApplication::exit(0);
        return true;
    }
};

}  // namespace

struct Application::Forms {
    std::vector<QPointer<Form>> owned;
    QuitWithoutClosing shutdown;
};

void keepQtSettingsAway() {
    // Qt's file and colour dialogs keep their state in QtProject.conf under
    // the user's configuration folder. A folder below /dev/null can never be
    // created, so those settings are neither read nor written.
    const QString nowhere = QStringLiteral("/dev/null/huabu-keeps-no-settings");
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

std::unique_ptr<QTranslator> installQtTranslations(const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // By its file name, not by the locale: the program speaks one language.
    if (!translator->load(QStringLiteral("qtbase_zh_TW"), from) || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

std::unique_ptr<QTranslator> installOwnTranslations() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/huabu_zh_TW.qm")) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

Application::Application() : forms_(std::make_unique<Forms>()) {
    // A save past a file size limit is then a write error in an error box.
    pictures::ignoreFileSizeLimitSignal();
    keepQtSettingsAway();
    preferTraditionalChineseFonts();
    if (!QApplication::instance())
        qt_ = startQtOrExit([] { return std::make_unique<GuardedApplication>(qtArgc, qtArgv); });
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any window exists, so that every text Qt sets up is translated;
    // the locale too, from which the file dialogs take the names of file
    // types and the form of sizes and dates.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    qtTranslations_ = installQtTranslations();
    ownTranslations_ = installOwnTranslations();
    useProgramFont();
    qApp->installEventFilter(&forms_->shutdown);
    // Asked before the session ends: a refused close query refuses the end.
    // Without leave to interact the query could not ask its question, so the
    // session goes ahead.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &forms_->shutdown,
                     [this](QSessionManager& manager) {
                         if (!manager.allowsInteraction())
                             return;
                         const bool mayEnd = mayEndSession();
                         manager.release();
                         if (!mayEnd)
                             manager.cancel();
                     });
}

Application::~Application() {
    for (auto& form : forms_->owned)
        delete form.data();
}

void Application::adopt(Form* form) {
    form->setMainForm(forms_->owned.empty());
    forms_->owned.emplace_back(form);
}

Form* Application::mainForm() const {
    return forms_->owned.empty() ? nullptr : forms_->owned.front().data();
}

bool Application::mayEndSession() {
    Form* main = mainForm();
    return !main || main->closeQuery();
}

int Application::run(const std::function<void()>& startUp) {
    try {
        startUp();
        if (Form* main = mainForm())
            main->show();
    } catch (...) {
        showCurrentError(OtherErrors::ShowEmpty);
        return 0;
    }
    if (mainForm())
        QApplication::exec();
    return 0;
}

void Application::terminate() {
    QApplication::quit();
}

void Application::showError(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

MessageResult Application::messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                                      MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Ok: return MessageResult::Ok;
    default: return MessageResult::Cancel;
    }
}

}  // namespace forms
