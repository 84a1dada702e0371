#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace pw {

class App;

/// The Preferences window: the grid default and the four colour shortcut keys.
/// A key is set by pressing one of the toggle buttons C1 to C4 and typing it.
/// The window deletes itself when Save or Cancel closes it.
class Prefs : public QDialog {
    Q_OBJECT
public:
    /// Fills the controls from app's settings (Event_Open).
    explicit Prefs(App& app, QWidget* parent = nullptr);

    /// The button waiting for a key, 1 to 4, or 0 when none waits.
    int Which = 0;

    QCheckBox* EnableGrid = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
    /// Toggle button n (1 to 4), the key of pixel value n - 1.
    QPushButton* keyButton(int n) const { return m_buttons[n - 1]; }
    /// The key text shown on button n (1 to 4), exactly as typed.
    QString caption(int n) const { return m_captions[n - 1]; }

    void Event_Open();
    /// The typed key's text; always answers false (not handled).
    bool Event_KeyDown(const QString& key);
    /// Button n (1 to 4) was clicked; its pressed state has already flipped.
    void C_Action(int n);
    void Save_Action();
    void Cancel_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fill();
    void setCaption(int n, const QString& key);

    App& m_app;
    std::array<QPushButton*, 4> m_buttons{};
    std::array<QString, 4> m_captions;
};

} // namespace pw
