// How the tiles are numbered and ordered.
#include "mainwindow.h"

#include "actionregistry.h"
#include "editorstate.h"

#include <QAction>

namespace pw {

void MainWindow::addViewMenuHandlers()
{
    using enum ActionId;
    m_actions.onTriggered(View8x16, this,
                          [this] { m_doc.viewOptions().setSpritePairs(action(ActionId::View8x16)->isChecked()); });
    m_actions.onTriggered(ViewNumbersDecimal, this, [this] { chooseNumberStyle(NumberStyle::Decimal); });
    m_actions.onTriggered(ViewNumbersHex, this, [this] { chooseNumberStyle(NumberStyle::Hex); });

    // The options may change from elsewhere (remembered from the last run):
    // the check marks follow them.
    const auto followOptions = [this] {
        const ViewOptions& options = m_doc.viewOptions();
        const bool hex = options.numberStyle() == NumberStyle::Hex;
        action(hex ? ActionId::ViewNumbersHex : ActionId::ViewNumbersDecimal)->setChecked(true);
        action(ActionId::View8x16)->setChecked(options.spritePairs());
    };
    connect(&m_doc.viewOptions(), &ViewOptions::changed, this, followOptions);
    followOptions();
}

void MainWindow::chooseNumberStyle(NumberStyle style)
{
    m_doc.viewOptions().setNumberStyle(style);
    const bool hex = style == NumberStyle::Hex;
    action(hex ? ActionId::ViewNumbersHex : ActionId::ViewNumbersDecimal)->setChecked(true);
}

} // namespace pw
