import QtQuick
import QtQuick.Controls
import Kelvory

// The groups as a foldable tree: the person's own groups first, then those shared with them.
// A row chooses its group; its arrow folds the groups below it; a long press, a right click or
// the menu key opens the group's sheet.
ListView {
    id: tree

    property var selectedId: null
    property bool showAll: false

    signal select(var groupId)
    signal toggle(var groupId)
    signal openSheet(var category)
    // After a row was chosen (the drawer closes itself with it).
    signal picked

    readonly property appPalette palette: PaletteContext.palette
    readonly property color paleTeal: "#f0fdfa"
    readonly property color teal: "#0d9488"

    function choose(groupId) {
        tree.select(groupId)
        tree.picked()
    }

    model: KelvoryApp.todos.groupTree
    clip: true
    focus: true
    keyNavigationEnabled: true
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: "Groups"
    ScrollBar.vertical: ScrollBar {}

    header: tree.showAll ? allRow : null

    Component {
        id: allRow

        ItemDelegate {
            objectName: "allGroupsRow"
            width: ListView.view.width
            readonly property bool selected: tree.selectedId === null
            leftPadding: 20
            rightPadding: 20
            topPadding: 12
            bottomPadding: 12
            Accessible.name: "All groups"
            Accessible.selected: selected
            Accessible.onPressAction: tree.choose(null)
            onClicked: tree.choose(null)
            background: Rectangle {
                color: parent.selected ? tree.paleTeal : parent.hovered || parent.visualFocus ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
            }
            contentItem: Row {
                spacing: 12
                Icon {
                    name: "inbox"
                    size: 18
                    color: parent.parent.selected ? tree.teal : tree.palette.muted
                }
                Text {
                    text: "All groups"
                    color: parent.parent.selected ? tree.teal : tree.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }

    delegate: Loader {
        id: rowLoader

        required property int index
        required property int kind
        required property var category
        required property int depth
        required property var total
        required property bool hasChildren
        required property bool collapsed

        width: ListView.view.width
        sourceComponent: kind === GroupTreeModel.Group ? groupRow : kind === GroupTreeModel.NoOwnGroups ? noGroups : sharedHeading

        Component {
            id: noGroups
            Text {
                leftPadding: 20
                rightPadding: 20
                topPadding: 8
                bottomPadding: 8
                text: "No groups yet. Use + to make one."
                wrapMode: Text.Wrap
                color: tree.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
            }
        }

        Component {
            id: sharedHeading
            Text {
                leftPadding: 20
                rightPadding: 20
                topPadding: 16
                bottomPadding: 6
                text: "SHARED WITH ME"
                color: tree.palette.faint
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.6
                Accessible.role: Accessible.Heading
                Accessible.name: "Shared with me"
            }
        }

        Component {
            id: groupRow

            ItemDelegate {
                id: row

                readonly property var group: rowLoader.category
                readonly property bool selected: tree.selectedId !== null && tree.selectedId === group.id
                readonly property string marker: group.sharedWithMe ? (group.canEdit ? "group" : "visibility")
                                               : group.isShared ? "link" : ""

                objectName: "groupRow" + group.id
                leftPadding: 8 + 16 * rowLoader.depth
                rightPadding: 16
                topPadding: 0
                bottomPadding: 0
                focusPolicy: Qt.StrongFocus
                    Accessible.name: group.name + (rowLoader.total > 0 ? ", " + rowLoader.total + " tasks" : "")
                                 + (group.sharedWithMe ? ", shared with you" : group.isShared ? ", shared" : "")
                Accessible.selected: selected
                Accessible.onPressAction: tree.choose(group.id)
                onClicked: tree.choose(group.id)
                onPressAndHold: tree.openSheet(group)
                Keys.onMenuPressed: tree.openSheet(group)
                Keys.onRightPressed: if (rowLoader.hasChildren && rowLoader.collapsed) tree.toggle(group.id)
                Keys.onLeftPressed: if (rowLoader.hasChildren && !rowLoader.collapsed) tree.toggle(group.id)
                Keys.onReturnPressed: tree.choose(group.id)
                Keys.onEnterPressed: tree.choose(group.id)

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: tree.openSheet(row.group)
                }

                background: Rectangle {
                    color: row.selected ? tree.paleTeal : row.hovered || row.visualFocus ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
                }

                contentItem: Row {
                    Item {
                        width: 30
                        height: 44

                        ToolButton {
                            anchors.centerIn: parent
                            visible: rowLoader.hasChildren
                            width: 28
                            height: 28
                            padding: 0
                            focusPolicy: Qt.NoFocus
                            ToolTip.visible: hovered
                            ToolTip.text: rowLoader.collapsed ? "Expand" : "Collapse"
                            Accessible.name: (rowLoader.collapsed ? "Expand " : "Collapse ") + row.group.name
                            Accessible.onPressAction: tree.toggle(row.group.id)
                            onClicked: tree.toggle(row.group.id)
                            contentItem: Icon {
                                name: rowLoader.collapsed ? "chevronRight" : "expandMore"
                                size: 20
                                color: tree.palette.muted
                            }
                        }
                    }

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 9
                        height: 9
                        radius: 4.5
                        color: row.group.colorValue
                    }

                    Item {
                        width: 10
                        height: 1
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.availableWidth - 30 - 9 - 10 - markerIcon.width - (markerIcon.visible ? 8 : 0) - count.width
                        topPadding: 12
                        bottomPadding: 12
                        text: row.group.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: row.selected ? tree.teal : tree.palette.text
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 14
                        font.weight: row.selected ? Font.ExtraBold : Font.DemiBold
                    }

                    Icon {
                        id: markerIcon
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.marker !== ""
                        width: visible ? 13 + 8 : 0
                        horizontalAlignment: Text.AlignLeft
                        name: row.marker
                        size: 13
                        color: tree.palette.faint
                    }

                    Text {
                        id: count
                        anchors.verticalCenter: parent.verticalCenter
                        visible: rowLoader.total > 0
                        width: visible ? implicitWidth : 0
                        text: rowLoader.total
                        color: row.selected ? tree.teal : tree.palette.muted
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
