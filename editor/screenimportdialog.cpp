/*
 * Shows the four import options, filled in from initial, above a preview picture and its text.
 * Every change to a control runs refresh, which reads choice() and asks the previewer; OK is
 * enabled only while the preview says the import can go ahead. The master palette field refreshes
 * on editingFinished, so typing does not rebuild on every key, and browsing sets the text and then
 * refreshes itself, since setText does not emit editingFinished.
 */
#include "screenimportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {

constexpr int kTableTiles = 256;
// Bytes per pattern table: 256 tiles times 16, so table 1 starts at byte 4096, shown as $1000.
constexpr int kTableBytes = kTableTiles * 16;
constexpr int kHexDigits = 4;

} // namespace

ScreenImportDialog::ScreenImportDialog(QWidget* parent, const ScreenImportChoice& initial, int patternTables,
                                       std::int32_t selectedTiles, Dialogs::ScreenPreviewer preview)
    : QDialog(parent), m_preview(std::move(preview))
{
    setWindowTitle(tr("Import Screen"));
    auto* form = new QFormLayout;
    m_dedupe = new QCheckBox(tr("Store each repeated tile once"), this);
    m_dedupe->setObjectName(QStringLiteral("ScreenDedupe"));
    m_dedupe->setChecked(initial.dedupe);
    form->addRow(m_dedupe);
    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("ScreenPatternTable"));
    // Each label gives the table's byte offset in four hex digits and a range of tiles counted
    // from 1: t = 1 gives "$1000 (tiles 257-512)".
    for (int t = 0; t < patternTables; ++t)
        m_table->addItem(tr("$%1 (tiles %2-%3)")
                             .arg(t * kTableBytes, kHexDigits, 16, QLatin1Char('0'))
                             .arg(t * kTableTiles + 1)
                             .arg((t + 1) * kTableTiles));
    // A remembered table beyond the tables this file has falls back to the last one.
    m_table->setCurrentIndex(std::min(initial.patternTable, patternTables - 1));
    // The selected tiles say where the tiles go; the table is theirs.
    m_table->setEnabled(selectedTiles == 0);
    // With tiles selected, the label states their count, using the plural form %n picks.
    form->addRow(selectedTiles == 0 ? tr("New tiles go into blank tiles of:")
                                    : tr("New tiles go into the %n selected tiles.", nullptr, selectedTiles),
                 m_table);
    m_sets = new QComboBox(this);
    m_sets->setObjectName(QStringLiteral("ScreenSets"));
    m_sets->addItems({tr("Chosen from the picture"), tr("The background sets 0-3 as they are")});
    // Index 0 stands for sets from the picture; choice() reads the index back with the same
    // meaning.
    m_sets->setCurrentIndex(initial.setsFromPicture ? 0 : 1);
    form->addRow(tr("Palette sets:"), m_sets);
    m_master = new QLineEdit(initial.masterFile, this);
    m_master->setObjectName(QStringLiteral("ScreenMaster"));
    m_master->setPlaceholderText(tr("the master palette in use"));
    auto* browse = new QPushButton(tr("Choose..."), this);
    auto* masterRow = new QHBoxLayout;
    masterRow->addWidget(m_master);
    masterRow->addWidget(browse);
    form->addRow(tr("Master palette:"), masterRow);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("ScreenPreview"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("ScreenPreviewText"));
    m_text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that refresh can enable or disable OK.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_picture);
    layout->addWidget(m_text);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ScreenImportDialog::browseMaster);
    connect(m_dedupe, &QCheckBox::toggled, this, &ScreenImportDialog::refresh);
    connect(m_table, &QComboBox::currentIndexChanged, this, &ScreenImportDialog::refresh);
    connect(m_sets, &QComboBox::currentIndexChanged, this, &ScreenImportDialog::refresh);
    connect(m_master, &QLineEdit::editingFinished, this, &ScreenImportDialog::refresh);
    // Runs once before the dialog shows, so the preview and OK match the initial options.
    refresh();
}

ScreenImportChoice ScreenImportDialog::choice() const
{
    ScreenImportChoice choice;
    choice.dedupe = m_dedupe->isChecked();
    // currentIndex is -1 for an empty combo box; max keeps the table at 0 then.
    choice.patternTable = std::max(0, m_table->currentIndex());
    choice.setsFromPicture = m_sets->currentIndex() == 0;
    choice.masterFile = m_master->text();
    return choice;
}

void ScreenImportDialog::refresh()
{
    // The preview is rebuilt synchronously on every change.
    const ScreenImportPreview preview = m_preview(choice());
    m_picture->setPixmap(QPixmap::fromImage(preview.picture));
    m_text->setText(preview.text);
    m_ok->setEnabled(preview.ok);
}

void ScreenImportDialog::browseMaster()
{
    const QString file
        = QFileDialog::getOpenFileName(this, tr("Master Palette"), m_master->text(), tr("NES palettes (*.pal)"));
    // A cancelled file dialog leaves the field and the preview as they were.
    if (file.isEmpty())
        return;
    m_master->setText(file);
    refresh();
}

} // namespace pw
