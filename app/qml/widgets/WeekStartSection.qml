import QtQuick
import QtQuick.Layouts
import Kelvory

// "Week": the first day of the week and whether the weekend is shown, both kept with the
// profile on the service. While a save runs the rows ignore taps and the switch is off; a failed
// save shows its text under the switch until the next one.
SettingsSection {
    id: section
    objectName: "weekStartSection"

    readonly property var auth: KelvoryApp.auth
    readonly property int weekStartsOn: auth.hasUser ? auth.user.weekStartsOn : 1
    readonly property bool showWeekend: auth.hasUser && auth.user.showWeekend
    readonly property alias weekState: weekState

    title: "Week"

    WeekStartState {
        id: weekState
        auth: KelvoryApp.auth
        onSavingChanged: {
            if (!saving)
                weekend.resync()
        }
    }

    SettingsNote {
        text: "Which day the week view starts on, here and on the website."
    }
    PickRow {
        objectName: "mondayRow"
        Layout.fillWidth: true
        text: "Monday"
        subtitle: "The week runs Monday to Sunday"
        selected: section.weekStartsOn === 1
        interactive: !weekState.saving
        onTap: weekState.saveWeekday(1)
    }
    PickRow {
        objectName: "sundayRow"
        Layout.fillWidth: true
        text: "Sunday"
        subtitle: "The week runs Sunday to Saturday"
        selected: section.weekStartsOn === 7
        interactive: !weekState.saving
        onTap: weekState.saveWeekday(7)
    }
    SettingsSwitchRow {
        id: weekend
        objectName: "weekendRow"
        Layout.fillWidth: true
        Layout.topMargin: 4
        title: "Show Saturday and Sunday"
        subtitle: SettingsFacts.weekendSubtitle(section.showWeekend)
        checked: section.showWeekend
        switchEnabled: !weekState.saving
        onFlipped: on => weekState.saveWeekend(on)
    }
    Text {
        objectName: "weekError"
        Layout.fillWidth: true
        visible: weekState.error !== ""
        text: weekState.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#F43F5E"
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 13
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
