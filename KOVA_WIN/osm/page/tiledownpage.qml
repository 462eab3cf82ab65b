// The online-map page: a map to find a place on and to drag the import rectangle over. The main
// window sets the context properties: the page size, the settings dialog ("tileDownConfigEditor"),
// the cache base ("appDirPath"), the place-search key ("mGeoApiKey", only when configured), the
// tile server's address and the folder of the provider files written from it (both empty when no
// tile server is set: the page then shows no map and sends no request), and the place-search
// service's address (empty: the search sends nothing).
import QtQuick 2.12
import QtLocation 5.12
import QtPositioning 5.12

Item {
    id: page
    objectName: "onlineMapPage"
    width: osmOnlinePageWidth
    height: osmOnlinePageHeight

    property bool drawing: false
    readonly property var map: mapLoader.item
    readonly property string geoKey: typeof mGeoApiKey !== "undefined" ? mGeoApiKey : ""

    Component {
        id: mapComponent
        Map {
            id: map
            objectName: "map"
            plugin: Plugin {
                name: "osm"
                PluginParameter { name: "osm.mapping.providersrepository.address"; value: osmProviderRepository }
                PluginParameter { name: "osm.mapping.cache.directory"; value: appDirPath + "/WorkSpace/cache/" }
                PluginParameter { name: "osm.mapping.cache.disk.size"; value: 0 }
                PluginParameter { name: "osm.useragent"; value: osmUserAgent }
            }
            center: QtPositioning.coordinate(31.209, 121.318)
            zoomLevel: 15
            gesture.enabled: !page.drawing

            MapQuickItem {
                id: marker
                objectName: "marker"
                anchorPoint.x: dot.width / 2
                anchorPoint.y: dot.height
                coordinate: map.center
                sourceItem: Rectangle {
                    id: dot
                    width: 20
                    height: 20
                    radius: 10
                    color: "#5384ed"
                    border.color: "white"
                    border.width: 2
                }
            }

            PositionSource {
                updateInterval: 1000
                active: valid
                onPositionChanged: if (position.coordinate.isValid) marker.coordinate = position.coordinate
            }

            SequentialAnimation {
                id: flyTo
                CoordinateAnimation {
                    target: map; property: "center"; to: marker.coordinate
                    duration: 1000; easing.type: Easing.InOutExpo
                }
                NumberAnimation {
                    target: map; property: "zoomLevel"; to: 15
                    duration: 1000; easing.type: Easing.InExpo
                }
            }

            function showAt(coordinate) {
                marker.coordinate = coordinate
                if (!flyTo.running)
                    flyTo.start()
            }

            // Rectangle selection while "[截取路网]" is on; the north-west corner goes first.
            MouseArea {
                id: selector
                objectName: "selector"
                anchors.fill: parent
                enabled: page.drawing
                acceptedButtons: Qt.LeftButton
                property point start
                onPressed: {
                    start = Qt.point(mouse.x, mouse.y)
                    band.x = mouse.x; band.y = mouse.y; band.width = 0; band.height = 0
                    band.visible = true
                }
                onPositionChanged: {
                    band.x = Math.min(start.x, mouse.x)
                    band.y = Math.min(start.y, mouse.y)
                    band.width = Math.abs(mouse.x - start.x)
                    band.height = Math.abs(mouse.y - start.y)
                }
                onReleased: {
                    band.visible = false
                    if (mouse.x === start.x && mouse.y === start.y)
                        return
                    var a = map.toCoordinate(start, false)
                    var b = map.toCoordinate(Qt.point(mouse.x, mouse.y), false)
                    tileDownConfigEditor.openDiaByConfig(Math.min(a.longitude, b.longitude),
                                                         Math.max(a.latitude, b.latitude),
                                                         Math.max(a.longitude, b.longitude),
                                                         Math.min(a.latitude, b.latitude))
                }
            }
            Rectangle {
                id: band
                visible: false
                color: "lightblue"
                opacity: 0.5
            }
        }
    }

    Loader {
        id: mapLoader
        anchors.fill: parent
        active: osmProviderRepository !== ""
        sourceComponent: mapComponent
    }
    Text {
        anchors.centerIn: parent
        visible: !mapLoader.active
        text: "未设置瓦片服务器（配置项 \"__osmtileserver\"），在线地图不可用。"
        color: "#909399"
    }

    function searchPlace(name) {
        if (osmGeoServer === "") {
            console.log("Error: no place-search service is set (\"__geoserver\")")
            return
        }
        var request = new XMLHttpRequest()
        request.onreadystatechange = function() {
            if (request.readyState !== XMLHttpRequest.DONE)
                return
            if (request.status !== 200 || request.responseText.length === 0) {
                console.log("Error: " + request.status)
                return
            }
            try {
                var answer = JSON.parse(request.responseText)
                if (!answer.geocodes || answer.geocodes.length === 0)
                    return
                var lonLat = String(answer.geocodes[0].location).split(",")
                if (lonLat.length === 2 && page.map)
                    page.map.showAt(QtPositioning.coordinate(Number(lonLat[1]), Number(lonLat[0])))
            } catch (e) {
                console.log("Error: " + e)
            }
        }
        request.open("GET", osmGeoServer + "/v3/geocode/geo?address=" + encodeURIComponent(name)
                     + "&output=JSON&key=" + encodeURIComponent(page.geoKey))
        request.send()
    }

    component SearchInput: Rectangle {
        property alias text: input.text
        property alias hint: hintText.text
        property alias validator: input.validator
        width: 100
        height: 25
        radius: 5
        color: "white"
        TextInput {
            id: input
            anchors.fill: parent
            anchors.leftMargin: 5
            verticalAlignment: TextInput.AlignVCenter
            clip: true
        }
        Text {
            id: hintText
            anchors.fill: input
            verticalAlignment: Text.AlignVCenter
            color: "#909399"
            visible: !input.activeFocus && input.text.length === 0
        }
    }
    component FindButton: Rectangle {
        signal clicked()
        signal released()
        width: 50
        height: 25
        radius: 5
        color: "#409EFF"
        Text { anchors.centerIn: parent; text: "定位"; color: "white" }
        MouseArea {
            anchors.fill: parent
            onClicked: parent.clicked()
            onReleased: parent.released()
        }
    }

    Column {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 15
        anchors.topMargin: 15
        spacing: 15

        Row {
            spacing: 10
            SearchInput { id: lonInput; objectName: "lonInput"; hint: "经度(lon)"; validator: DoubleValidator {} }
            SearchInput { id: latInput; objectName: "latInput"; hint: "纬度(lat)"; validator: DoubleValidator {} }
            FindButton {
                objectName: "findCoordinate"
                onClicked: {
                    if (lonInput.text.length > 1 && latInput.text.length > 1 && page.map)
                        page.map.showAt(QtPositioning.coordinate(Number(latInput.text), Number(lonInput.text)))
                }
            }
        }
        Row {
            spacing: 10
            SearchInput { id: placeInput; objectName: "placeInput"; width: 210; hint: "地点名称" }
            FindButton { objectName: "findPlace"; onReleased: page.searchPlace(placeInput.text) }
        }
        Rectangle {
            id: drawToggle
            objectName: "drawToggle"
            anchors.right: parent.right
            width: 100
            height: 30
            radius: 5
            color: page.drawing ? "#409EFF" : "white"
            Row {
                anchors.centerIn: parent
                spacing: 5
                Image {
                    width: 20
                    height: 20
                    source: page.drawing ? "qrc:/Resources/images/images/drawrect-white.svg"
                                         : "qrc:/Resources/images/images/drawrect-blue.svg"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "[截取路网]"
                    color: page.drawing ? "white" : "#409EFF"
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.drawing = !page.drawing
            }
        }
    }
}
