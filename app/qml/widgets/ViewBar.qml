import QtQuick
import Kelvory

// The filters and the view choice as two groups of pills in a wrapping row.
Flow {
    id: bar

    property int filter: TodoFilter.All
    property int viewChoice: ViewChoice.Auto
    // Shown beside the selected "Automatic" pill: the view it came to.
    property string resolvedView: ""

    signal filterPicked(int filter)
    signal viewPicked(int choice)

    readonly property var filters: [
        { "value": TodoFilter.All, "label": "All" },
        { "value": TodoFilter.Today, "label": "Today" },
        { "value": TodoFilter.Active, "label": "Active" },
        { "value": TodoFilter.Completed, "label": "Completed" }
    ]

    spacing: 8
    leftPadding: 16
    rightPadding: 16
    topPadding: 4
    bottomPadding: 8
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Filters and views"

    Repeater {
        model: bar.filters

        Pill {
            required property var modelData
            objectName: "filter" + modelData.label
            text: modelData.label
            selected: bar.filter === modelData.value
            Accessible.description: "Filter"
            onClicked: bar.filterPicked(modelData.value)
        }
    }

    Item {
        width: 9
        height: 30

        Rectangle {
            anchors.centerIn: parent
            width: 1
            height: 20
            color: PaletteContext.palette.border
        }
    }

    Repeater {
        model: SettingChoices.views

        Pill {
            required property var modelData
            objectName: "view" + modelData.key
            text: modelData.label
            selected: bar.viewChoice === modelData.value
            detail: selected && modelData.value === ViewChoice.Auto ? bar.resolvedView : ""
            Accessible.description: "View"
            onClicked: bar.viewPicked(modelData.value)
        }
    }
}
