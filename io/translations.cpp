#include "translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>
#include <climits>

namespace pw {

void installTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    const QString name = QStringLiteral("pixelwrenTranslations");
    if (application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return;
    // Owned by the application, so it goes before the application does, and
    // read straight from the resource: no file, nothing copied.
    auto* translator = new QTranslator(application);
    translator->setObjectName(name);
    if (translator->load(QStringLiteral(":/translations/pixelwren_en.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QString translateCount(const char* context, const char* sentence, std::int64_t n)
{
    return QCoreApplication::translate(context, sentence, nullptr, int(std::clamp<std::int64_t>(n, 0, INT_MAX)));
}

} // namespace pw
