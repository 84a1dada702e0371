#include "translations.h"

#include <QCoreApplication>
#include <QResource>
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
    // Loaded from the resource's bytes: loading by name would first look for
    // files under several names, at every start.
    static const QByteArray bytes = QResource(QStringLiteral(":/translations/pixelwren_en.qm")).uncompressedData();
    if (translator->load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size())))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QString translateCount(const char* context, const char* sentence, std::int64_t n)
{
    return QCoreApplication::translate(context, sentence, nullptr, int(std::clamp<std::int64_t>(n, 0, INT_MAX)));
}

} // namespace pw
