#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class logview;
class midilog;
class midithread;
class mymacmidiport;
class MyWindowsMidiInputMBS;
class MyWindowsMidiOutputMBS;
class qvkey;

namespace devmidi {
class midisystem;
} // namespace devmidi

namespace midiservice {
class midiclient;
class midiendpoint;
class midiport;
} // namespace midiservice

// The MIDI ports window: the input and output ports with their open keys, the device's
// timecode source, and the two logs. It owns the MIDI client, our two ports and the lists of
// endpoints, and sends every message that goes out.
class midiio : public QWidget {
    Q_OBJECT

public:
    // The open ports window, built and opened (which lists and reopens the ports) when there is
    // none; shown when it is built.
    static midiio* instance();
    // The open window without creating one.
    static midiio* existing();
    ~midiio() override;

    // Controls, by their names (window coordinates).
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* midiin = nullptr;
    qvkey* minopen = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* mtcstr = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    qvkey* moutopen = nullptr;
    QComboBox* midiout = nullptr;
    midithread* midithread1 = nullptr;
    QPushButton* khide = nullptr;
    logview* eListin = nullptr;
    logview* eListout = nullptr;
    QPushButton* kclear = nullptr;
    QPushButton* kinfo = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* krefresk = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* tcsource = nullptr;

    // The logs' lines, newest first.
    midilog* login = nullptr;
    midilog* logout = nullptr;

    // The device-style layer: its enumeration and idle object, and our two devices. winmidi
    // is replaced only through setwinmidi, while the polling thread may be reading it.
    std::unique_ptr<devmidi::midisystem> winmidi;
    std::unique_ptr<MyWindowsMidiInputMBS> wininput;
    std::unique_ptr<MyWindowsMidiOutputMBS> winOutput;

    // The MIDI client, our ports, and the endpoints behind the popups' rows.
    std::unique_ptr<midiservice::midiclient> macclient;
    std::shared_ptr<midiservice::midiendpoint> maccurrentdest;
    std::shared_ptr<midiservice::midiendpoint> maccurrentsource;
    std::unique_ptr<mymacmidiport> macinport;
    std::unique_ptr<midiservice::midiport> macoutport;
    QList<std::shared_ptr<midiservice::midiendpoint>> macrealsources;
    QList<std::shared_ptr<midiservice::midiendpoint>> macrealDestinations;

    // Handlers.
    void minopen_action();
    void moutopen_action();
    void khide_Action();
    void kclear_Action();
    void kinfo_Action();
    void PushButton1_Action();
    void krefresk_Action();
    void tcsource_Change();
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();
    void Event_Resized();
    bool _HelpManuals_Action();

    // The port layer.
    void Refreshmidi();
    void openmin(const QString& name);
    void openmout(const QString& name);
    void closemin();
    void closemout();
    void outlong(const QByteArray& message);
    void outshort(const QByteArray& message);
    void outshort0(const QByteArray& message);

    // The device-style port layer.
    void winRefreshmidi();
    void winoutshort(const QByteArray& message);
    void winoutlong(const QByteArray& message);
    void winmidierror(std::int32_t kind);
    bool winopenmidiin(const QString& name);
    bool winopenmidiout(const QString& name);
    void minopened();
    void minclosed();
    void moutclosed();
    void moutopened();
    // The polling thread's step: Idle of winmidi when there is one. Any thread.
    void idlewinmidi();
    void setwinmidi(std::unique_ptr<devmidi::midisystem> m);

    QString cfstring(const std::optional<QString>& s);
    void macoutlong(const QByteArray& message);
    void macoutshort(const QByteArray& message);
    // The error box for a failed send; `error` is the failed request's own number.
    void macmidierror(std::int32_t kind, std::int32_t error);
    QString macgetdevicenames(const midiservice::midiendpoint& endpoint);
    bool macopenmidiin(const QString& name);
    bool macopenmidiout(const QString& name);
    void macrefreshmidi();
    void macsetupdestinations();
    void macsetupsources();

    // The log lines that go in at the top of each log.
    void inputline(const QString& line);
    void outputline(const QString& line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    midiio();
    void Layout();
    void CreateControls();
    // The last row of the popup whose text matches the name, ignoring case; -1 when none.
    static int lastmatch(const QComboBox& popup, const QString& name);

    // Held by the polling thread while it uses winmidi, and by setwinmidi.
    std::mutex winmidilock_;
};
