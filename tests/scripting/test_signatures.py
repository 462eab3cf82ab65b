"""The texts a script reads when a call goes wrong, and the signature texts behind them: a sample of
functions of every kind (module functions, constructors with overloads, defaults of each spelling,
lists, toolkit and nested types) compared with the texts users are documented to see."""

import inspect
import subprocess
import sys

import pytest

import Kovari
from PySide2.QtCore import QPointF

# The signature texts reach the binding runtime's parser once per type, at the first introspection
# or wrong-argument error of that type: keep them as they arrive. Nothing in this process has
# looked at a signature yet.
_parser = sys.modules['shibokensupport.signature.parser']
_received = {}
_parse = _parser.pyside_type_init


def _keep(type_key, texts):
    _received[type_key] = list(texts)
    return _parse(type_key, texts)


_parser.pyside_type_init = _keep


def registered_texts(owner):
    """Every signature text registered for a bound class (or the module)."""
    getattr(owner, '__signature__', None)
    for attr in vars(owner).values():
        getattr(attr, '__signature__', None)
    texts = []
    for key, lines in _received.items():
        name = key if isinstance(key, str) else '.'.join(key)
        if name == (owner.__name__ if owner is Kovari else 'Kovari.' + owner.__qualname__):
            texts += lines
    assert texts, 'no signature texts registered for %r' % owner
    return texts


SIGNATURES = [
    (Kovari, 'Kovari.m2p(value:qreal)->qreal'),
    (Kovari, 'Kovari.p2m(value:qreal)->qreal'),
    (Kovari, 'Kovari.kovariIFace()->Kovari.KovaInterface'),
    (Kovari, 'Kovari.kvrPlugin()->Kovari.KovaPlugin'),
    # Overloads carry a countdown prefix, the last one "0:".
    (Kovari.NetInterface, '1:Kovari.NetInterface.findLaneConnector(self,id:long)->Kovari.ILaneConnector'),
    (Kovari.NetInterface,
     '0:Kovari.NetInterface.findLaneConnector(self,fromLaneId:long,toLaneId:long)->Kovari.ILaneConnector'),
    (Kovari.objint, '1:Kovari.objint(self)'),
    (Kovari.objint, '0:Kovari.objint(self,v:int)'),
    (Kovari.objlong, '0:Kovari.objlong(self,v:long)'),
    (Kovari.objreal, '0:Kovari.objreal(self,v:qreal)'),
    (Kovari.objUnitOfMeasure, '0:Kovari.objUnitOfMeasure(self,v:Kovari.UnitOfMeasure)'),
    # Defaults as the native declaration writes them.
    (Kovari.SimuInterface, 'Kovari.SimuInterface.getVehisStatus(self,batchNumber:long=0,'
                           'unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->QList[Kovari.Online.VehicleStatus]'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.getVehiTrace(self,vehiId:long,unit:Kovari.UnitOfMeasure='
                           'UnitOfMeasure.Default)->QList[Kovari.Online.VehiclePosition]'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.createGVehicle(self,dynaVehi:Kovari.Online.DynaVehiParam,'
                           'bStarted:bool=true,bInitLaneObject:bool=true)->Kovari.IVehicle'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.setThreadCount(self,count:int)'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.vehisInLaneConnector(self,connectorId:long,fromLaneId:long,'
                           'toLaneId:long)->QList[Kovari.IVehicle]'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.getPedestriansStatusByRegionId(self,regionId:long)'
                           '->QList[Kovari.Online.Pedestrian.PedestrianStatus]'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.catchSnapshotAsString(self)->QString'),
    (Kovari.NetInterface, 'Kovari.NetInterface.setNetAttrs(self,name:QString,sourceType:QString=QString("KOVARI"),'
                          'centerPoint:PySide2.QtCore.QPointF=QPointF(),backgroundUrl:QString=QString(),'
                          'otherAttrsJson:QJsonObject=QJsonObject(),unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)'
                          '->Kovari.IRoadNet'),
    (Kovari.IBusLine, 'Kovari.IBusLine(self)'),
    (Kovari.KovaInterface, 'Kovari.KovaInterface.config(self)->QJsonObject'),
    (Kovari.KovaInterface, 'Kovari.KovaInterface.setConfigProperty(self,key:QString,value:QVariant)'),
    (Kovari.KovaInterface, 'Kovari.KovaInterface.loadPluginFromMem(self,pPlugin:Kovari.KovaPlugin)->bool'),
    (Kovari.KovariFactory, 'Kovari.KovariFactory.build(self,pPlugin:Kovari.KovaPlugin,jsonConfig:QJsonObject='
                           'QJsonObject())->PySide2.QtWidgets.QMainWindow'),
    (Kovari.CustomerSimulator, 'Kovari.CustomerSimulator.afterOneStep(self)'),
    (Kovari.CustomerSimulator, 'Kovari.CustomerSimulator.calcSimuConfig(self,config:Kovari.Online.SimuConfig)->bool'),
    (Kovari.CustomerSimulator, 'Kovari.CustomerSimulator.calcVehicleEuler(self,pIVehicle:Kovari.IVehicle,'
                               'bPosiDire:bool=true)->PySide2.QtGui.QVector3D'),
    (Kovari.CustomerSimulator, 'Kovari.CustomerSimulator.reSetFollowingParamsByVehiType(self)'
                               '->QList[Kovari.Online.FollowingParamByVehiType]'),
    (Kovari.CustomerNet, 'Kovari.CustomerNet.afterViewKeyPressEvent(self,event:PySide2.QtGui.QKeyEvent)'),
    (Kovari.PyCustomerNet, 'Kovari.PyCustomerNet.ref_curvatureMinDist(self,itemType:int,itemId:long,'
                           'ref_minDist:Kovari.objreal)->bool'),
    (Kovari.Online.Junction.FlowTurning, '1:Kovari.Online.Junction.FlowTurning(self)'),
    (Kovari.Online.Junction.FlowTurning,
     '0:Kovari.Online.Junction.FlowTurning(self,FlowTurning:Kovari.Online.Junction.FlowTurning)'),
    (Kovari.Online.VehicleStatus, 'Kovari.Online.VehicleStatus.__copy__()'),
    (Kovari.ITollDecisionPoint,
     'Kovari.ITollDecisionPoint.tollDisInfoList(self)->QList[Kovari.Online.TollStation.DynaTollDisInfo]'),
    # An unnamed native parameter.
    (Kovari.ITollDecisionPoint, 'Kovari.ITollDecisionPoint.updateTollDisInfoList(self,'
                                'arg__1:QList[Kovari.Online.TollStation.DynaTollDisInfo])'),
    # Type words: qreal and qint64 where the native type is double or long long.
    (Kovari.SimuInterface, 'Kovari.SimuInterface.acceMultiplesReally(self)->qreal'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.batchIntervalReally(self)->qreal'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.timeOnBatchNumber(self,batchNumber:long)->qint64'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.startMSecsSinceEpoch(self)->qint64'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.createBus(self,pBusLine:Kovari.IBusLine,startSimuDateTime:qreal)'
                           '->Kovari.IVehicle'),
    (Kovari.SimuInterface, 'Kovari.SimuInterface.queueRecently(self,queueCounterId:long,queueLength:qreal,'
                           'vehiCount:int,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->bool'),
    (Kovari.IBusLine, 'Kovari.IBusLine.setDesirSpeed(self,desirSpeed:qreal,unit:Kovari.UnitOfMeasure='
                      'UnitOfMeasure.Default)'),
    (Kovari.IBusLine, 'Kovari.IBusLine.length(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->double'),
    (Kovari.CustomerSimulator, '1:Kovari.CustomerSimulator.reSetSpeed(self,pIVehicle:Kovari.IVehicle,inOutSpeed:qreal,'
                               'unit:Kovari.UnitOfMeasure)->bool'),
    (Kovari.CustomerSimulator, 'Kovari.CustomerSimulator.updateOnlineCmds(self,ts:qint64,simuTime:long)'),
    (Kovari.CustomerNet, 'Kovari.CustomerNet.labelNameAndFont(self,itemType:int,itemId:long,outPropName:int,'
                         'outFontSize:qreal)'),
    (Kovari.PyCustomerNet, 'Kovari.PyCustomerNet.curvatureMinDist(self,itemType:int,itemId:long,minDist:qreal)->bool'),
    (Kovari.NetInterface, 'Kovari.NetInterface.reCalcPassagewayLength(self,param:Kovari.Online.DynaReconstructionParam,'
                          'unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.Online.RoutingFlowRatio, '0:Kovari.Online.RoutingFlowRatio(self,id:long,r:qreal)'),
    (Kovari.Online.VehiComposition,
     '1:Kovari.Online.VehiComposition(self,VehiComposition:Kovari.Online.VehiComposition)'),
    # Operations a lane and a connector declare again after their base: named after the class,
    # with its type words.
    (Kovari.ILane, 'Kovari.ILane.length(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.ILane, 'Kovari.ILane.section(self)->Kovari.ISection'),
    (Kovari.ILane, 'Kovari.ILane.getPointByDist(self,dist:qreal,outPoint:PySide2.QtCore.QPointF,'
                   'unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->bool'),
    (Kovari.ILane, 'Kovari.ILane.distToStartPointWithSegmIndex(self,p:PySide2.QtCore.QPointF,segmIndex:int=0,'
                   'bOnCentLine:bool=true,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.ILane, 'Kovari.ILane.setOtherAttr(self,attr:QJsonObject)'),
    (Kovari.ILane, 'Kovari.ILane.width(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.ILaneObject, 'Kovari.ILaneObject.distToStartPoint(self,p:PySide2.QtCore.QPointF,'
                         'unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.IConnector, 'Kovari.IConnector.sectionId(self)->long'),
    (Kovari.IConnector, 'Kovari.IConnector.fromSection(self,id:long=0)->Kovari.ISection'),
    (Kovari.IConnector, 'Kovari.IConnector.laneObjects(self)->QList[Kovari.ILaneObject]'),
    (Kovari.IConnector, 'Kovari.IConnector.polygon(self)->PySide2.QtGui.QPolygonF'),
    (Kovari.IConnector, 'Kovari.IConnector.v3z(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.IConnector, 'Kovari.IConnector.z(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.ILane, 'Kovari.ILane.delLimitChange(self,limitChangeID:qlonglong)->bool'),
    (Kovari.IGuidArrow, 'Kovari.IGuidArrow.length(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.IBusStationLine, 'Kovari.IBusStationLine.setGetOutPercent(self,percent:qreal)'),
    (Kovari.IReduceSpeedArea,
     'Kovari.IReduceSpeedArea.location(self,unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->qreal'),
    (Kovari.NetInterface, 'Kovari.NetInterface.createVehiCollectorOnLink(self,pLane:Kovari.ILane,dist:qreal,'
                          'unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default)->Kovari.IVehicleDrivInfoCollector'),
    # The script adaptor's own methods, inherited ones included, are named after it.
    (Kovari.PyCustomerSimulator, 'Kovari.PyCustomerSimulator.afterStep(self,pIVehicle:Kovari.IVehicle)'),
    (Kovari.PyCustomerSimulator, 'Kovari.PyCustomerSimulator.calcDynaDispatchParameters(self)'
                                 '->QList[Kovari.Online.DispatchInterval]'),
    (Kovari.PyCustomerSimulator, '0:Kovari.PyCustomerSimulator.reSetSpeed(self,pIVehicle:Kovari.IVehicle,'
                                 'inOutSpeed:qreal)->bool'),
    (Kovari.PyCustomerNet, 'Kovari.PyCustomerNet.isDrawLinkCenterLine(self,linkId:long)->bool'),
    (Kovari.PyCustomerNet, 'Kovari.PyCustomerNet.afterViewScrollContentsBy(self,dx:int,dy:int)'),
    (Kovari.PyCustomerNet, 'Kovari.PyCustomerNet.customerTableDDL(self)->QMap[QString, QString]'),
]


# Every method of the network callbacks is bound again for the script adaptor: a wrong call names it.
@pytest.mark.parametrize('method,args', [('isDrawLinkCenterLine', ('x',)), ('linkBuildGLanes', (5,)),
                                         ('afterViewScrollContentsBy', ('a', 'b'))])
def test_the_network_adaptors_methods_are_its_own(method, args):
    with pytest.raises(TypeError, match=r"'Kovari\.PyCustomerNet\.%s' called with wrong argument types" % method):
        getattr(Kovari.PyCustomerNet(), method)(*args)


@pytest.mark.parametrize('owner,text', SIGNATURES, ids=[t.split('(')[0] for _, t in SIGNATURES])
def test_signature_text(owner, text):
    assert text in registered_texts(owner)


# The real numbers of the network and window interfaces are "qreal" in their texts, lists and maps of
# them included ("double" is kept only where the interface declares the other word, as
# updateFlowAlgorithmParams and IBusLine.length do).
_UNIT = 'unit:Kovari.UnitOfMeasure=UnitOfMeasure.Default'
_LINK_TAIL = 'lLaneWidth:QList[qreal],linkName:QString=QString(),bAddToScene:bool=true,%s)->Kovari.ILink' % _UNIT
REAL_WORDS = [(Kovari.NetInterface, 'Kovari.NetInterface.' + text) for text in [
    'roadNetArea(self)->qreal',
    'sceneScale(self)->qreal',
    'setSceneSize(self,w:qreal,h:qreal,%s)' % _UNIT,
    'sceneWidth(self,%s)->qreal' % _UNIT,
    'sceneHeigth(self,%s)->qreal' % _UNIT,
    'setPixelRatio(self,newRatio:qreal)',
    'angleToItem(self,angle:qreal)->qreal',
    'createLinkWithLaneWidth(self,lCenterPoint:QList[PySide2.QtCore.QPointF],' + _LINK_TAIL,
    'createLinkWithLanesWidth(self,lCenterPoint:QList[PySide2.QtCore.QPointF],' + _LINK_TAIL,
    'createLink3DWithLanesWidth(self,lCenterV3:QList[PySide2.QtGui.QVector3D],' + _LINK_TAIL,
    'createLink3DWithLaneWidth(self,lCenterV3:QList[PySide2.QtGui.QVector3D],' + _LINK_TAIL,
    'updateLinkV3z(self,pILink:Kovari.ILink,lV3z:QList[qreal],%s)' % _UNIT,
    'buildNetGrid(self,width:qreal=25,%s)' % _UNIT,
    'createGuidArrow(self,pLane:Kovari.ILane,length:qreal,distToTerminal:qreal,arrowType:Kovari.Online.GuideArrowType,'
    '%s)->Kovari.IGuidArrow' % _UNIT,
    'createDecisionPoint(self,pLink:Kovari.ILink,distance:qreal,name:QString=QString(),%s)->Kovari.IDecisionPoint'
    % _UNIT,
    'createPedestrianComposition(self,name:QString,mpCompositionRatio:QMap[int, qreal])->long',
    'updatePedestrianComposition(self,compositionId:long,mpCompositionRatio:QMap[int, qreal])->bool',
    'updateLayerInfo(self,layerId:long,name:QString,height:qreal,visible:bool,locked:bool)->bool',
    'createTollDecisionPoint(self,pLink:Kovari.ILink,distance:qreal,name:QString=QString())->Kovari.ITollDecisionPoint',
    'createParkingDecisionPoint(self,pLink:Kovari.ILink,distance:qreal,name:QString=QString())'
    '->Kovari.IParkingDecisionPoint',
    'updateFlowAlgorithmParams(self,theta:double,bpra:double,bprb:double,maxIterateNum:long)->bool',
]] + [(Kovari.GuiInterface, 'Kovari.GuiInterface.%s(self)->qreal' % name)
      for name in ('winWidth', 'winHeight', 'winX', 'winY', 'screenScaling')] + [
    (getattr(Kovari, owner), 'Kovari.%s.%s' % (owner, text)) for owner, text in [
        ('IPedestrianRegion', 'getExpectSpeedFactor(self)->qreal'),
        ('IPedestrianRegion', 'setElevation(self,elevation:qreal)'),
        ('IPedestrianFanShapeRegion', 'getSweepAngle(self)->qreal'),
        ('IPedestrianSideWalkRegion', 'setWidth(self,width:qreal)'),
        ('IPedestrianCrossWalkRegion', 'setRedLightSpeedFactor(self,factor:qreal)'),
        ('IPedestrianStairRegion', 'getTransmissionSpeed(self)->qreal'),
        ('IPedestrianPathPoint', 'getRadius(self)->qreal'),
        ('IPedestrian', 'getMaxAcce(self)->qreal'),
        ('ISignalLamp', 'angle(self)->qreal'),
        ('ISignalLamp', 'setDistToStart(self,dist:qreal,%s)' % _UNIT),
    ]]


@pytest.mark.parametrize('owner,text', REAL_WORDS, ids=[t.split('(')[0] for _, t in REAL_WORDS])
def test_real_numbers_are_named_as_the_interface_declares_them(owner, text):
    assert text in registered_texts(owner)
    # The docstring's first line is the same text, without the module.
    method = getattr(owner, text.split('(')[0].rsplit('.', 1)[1])
    assert text[len('Kovari.'):].split('(')[0] + '(' in method.__doc__.splitlines()[0]
    assert ('->' not in text or text.rsplit('->', 1)[1] in method.__doc__.splitlines()[0])


def constructor_texts(owner):
    """The constructor texts of a class without their countdown prefixes, sorted."""
    name = 'Kovari.' + owner.__qualname__
    texts = (text.split(':', 1)[-1] if text[0].isdigit() else text for text in registered_texts(owner))
    return sorted(text for text in texts if text.startswith(name + '('))


# Every constructor a script can call, and no other: copying a factory, a callback object or a box
# is not offered; the three records without a default constructor name their values briefly.
CONSTRUCTORS = [
    (Kovari.KovariFactory, ['Kovari.KovariFactory(self)']),
    (Kovari.KovaInterfaces, ['Kovari.KovaInterfaces(self)']),
    (Kovari.CustomerSimulator, ['Kovari.CustomerSimulator(self)']),
    (Kovari.CustomerNet, ['Kovari.CustomerNet(self)']),
    (Kovari.PyCustomerSimulator, ['Kovari.PyCustomerSimulator(self)']),
    (Kovari.objstring, ['Kovari.objstring(self)', 'Kovari.objstring(self,v:QString)']),
    (Kovari.Online.ColorInterval, ['Kovari.Online.ColorInterval(self,ColorInterval:Kovari.Online.ColorInterval)',
                                   'Kovari.Online.ColorInterval(self,c:QString,t:int)']),
    (Kovari.Online.RoutingFlowRatio, ['Kovari.Online.RoutingFlowRatio(self,RoutingFlowRatio:'
                                      'Kovari.Online.RoutingFlowRatio)',
                                      'Kovari.Online.RoutingFlowRatio(self,id:long,r:qreal)']),
    (Kovari.Online.VehiComposition, ['Kovari.Online.VehiComposition(self,VehiComposition:'
                                     'Kovari.Online.VehiComposition)',
                                     'Kovari.Online.VehiComposition(self,c:long,p:qreal)']),
    # A crosswalk's lamp is made on its crosswalk: the parent item is not optional, as it is for a
    # stair or a path point.
    (Kovari.ICrosswalkSignalLamp, ['Kovari.ICrosswalkSignalLamp(self,parent:PySide2.QtWidgets.QGraphicsItem)']),
    (Kovari.IPedestrianStairRegion,
     ['Kovari.IPedestrianStairRegion(self,parent:PySide2.QtWidgets.QGraphicsItem=nullptr)']),
]


@pytest.mark.parametrize('owner,texts', CONSTRUCTORS, ids=[o.__qualname__ for o, _ in CONSTRUCTORS])
def test_constructor_texts(owner, texts):
    assert constructor_texts(owner) == texts


# The countdown of the two-value records' constructors, in the order they are listed: the colour
# interval names its two values first, the other two their copy.
COUNTED_CONSTRUCTORS = [
    (Kovari.Online.ColorInterval, ['1:Kovari.Online.ColorInterval(self,c:QString,t:int)',
                                   '0:Kovari.Online.ColorInterval(self,ColorInterval:Kovari.Online.ColorInterval)']),
    (Kovari.Online.RoutingFlowRatio, ['1:Kovari.Online.RoutingFlowRatio(self,RoutingFlowRatio:'
                                      'Kovari.Online.RoutingFlowRatio)',
                                      '0:Kovari.Online.RoutingFlowRatio(self,id:long,r:qreal)']),
    (Kovari.Online.VehiComposition, ['1:Kovari.Online.VehiComposition(self,VehiComposition:'
                                     'Kovari.Online.VehiComposition)',
                                     '0:Kovari.Online.VehiComposition(self,c:long,p:qreal)']),
]


@pytest.mark.parametrize('owner,texts', COUNTED_CONSTRUCTORS, ids=[o.__qualname__ for o, _ in COUNTED_CONSTRUCTORS])
def test_constructor_countdown(owner, texts):
    name = 'Kovari.' + owner.__qualname__ + '('
    assert [text for text in registered_texts(owner) if text.split(':', 1)[-1].startswith(name)] == texts


def test_string_defaults_evaluate_without_warning():
    # A fresh interpreter: the runtime reads a class's texts once, and warns on a default it
    # cannot evaluate the first time only.
    script = ('import Kovari\n'
              'def default(function, name):\n'
              '    signatures = function.__signature__\n'
              '    for signature in getattr(signatures, "overloads", [signatures]):\n'
              '        if name in signature.parameters:\n'
              '            return signature.parameters[name].default\n'
              'print(repr(default(Kovari.NetInterface.setNetAttrs, "sourceType")))\n'
              'print(repr(default(Kovari.KovaPlugin, "name")))\n')
    run = subprocess.run([sys.executable, '-W', 'error::RuntimeWarning', '-c', script],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, encoding='utf-8', errors='replace',
                         timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["'KOVARI'", "'defaultPlugin'"]
    assert 'UNRECOGNIZED' not in run.stderr


class _BusLine(Kovari.IBusLine):
    pass


class _Lane(Kovari.ILane):
    pass


class _Connector(Kovari.IConnector):
    pass


_simu = Kovari.SimuInterface()
_metric = Kovari.UnitOfMeasure.Metric

# Count and keyword errors, in the words scripts are told: a constructor is named as the class is
# called (not "__init__", the binding generator's name), and the repeated-keyword text ends with a
# period.
ERRORS = [
    (lambda: _BusLine().setDesirSpeed(desirSpeed=3.0), 'Kovari.IBusLine.setDesirSpeed(): not enough arguments'),
    (lambda: _simu.getVehisStatus(3, batchNumber=3),
     "Kovari.SimuInterface.getVehisStatus(): got multiple values for keyword argument 'batchNumber'."),
    (lambda: _simu.getVehisStatus(1, _metric, 3), 'Kovari.SimuInterface.getVehisStatus(): too many arguments'),
    (lambda: _simu.getVehiTrace(), 'Kovari.SimuInterface.getVehiTrace(): not enough arguments'),
    (lambda: _simu.getVehiTrace(1, _metric, 2), 'Kovari.SimuInterface.getVehiTrace(): too many arguments'),
    # Keywords count against the maximum, before a repeated one is looked for.
    (lambda: _simu.getVehiTrace(1, _metric, unit=_metric), 'Kovari.SimuInterface.getVehiTrace(): too many arguments'),
    (lambda: _simu.getVehisStatus(1, _metric, other=3), 'Kovari.SimuInterface.getVehisStatus(): too many arguments'),
    (lambda: _simu.getVehisStatus(1, unit=_metric, batchNumber=2),
     'Kovari.SimuInterface.getVehisStatus(): too many arguments'),
    (lambda: _simu.createGVehicle(Kovari.Online.DynaVehiParam(), True, bStarted=False),
     "Kovari.SimuInterface.createGVehicle(): got multiple values for keyword argument 'bStarted'."),
    (lambda: _simu.createGVehicle(), 'Kovari.SimuInterface.createGVehicle(): not enough arguments'),
    (lambda: _simu.queueRecently(1, 2.0), 'Kovari.SimuInterface.queueRecently(): not enough arguments'),
    (lambda: Kovari.CustomerSimulator().calcVehicleEuler(None, True, 1),
     'Kovari.CustomerSimulator.calcVehicleEuler(): too many arguments'),
    (lambda: Kovari.PyCustomerSimulator().calcVehicleEuler(None, True, 1),
     'Kovari.PyCustomerSimulator.calcVehicleEuler(): too many arguments'),
    (lambda: Kovari.KovariFactory().build(), 'Kovari.KovariFactory.build(): not enough arguments'),
    # The plug-in is never taken from a keyword.
    (lambda: Kovari.KovariFactory().build(pPlugin=None), 'Kovari.KovariFactory.build(): not enough arguments'),
    (lambda: Kovari.KovariFactory().build(None, {}, {}), 'Kovari.KovariFactory.build(): too many arguments'),
    (lambda: Kovari.KovariFactory().build(None, {}, jsonConfig={}), 'Kovari.KovariFactory.build(): too many arguments'),
    # An operation declared again is counted under the class that declares it.
    (lambda: _Connector().fromSection(1, id=2), 'Kovari.IConnector.fromSection(): too many arguments'),
    (lambda: _Lane().width(_metric, unit=_metric), 'Kovari.ILane.width(): too many arguments'),
    (lambda: _Lane().leftBreak3DsPartly(fromPoint=None, toPoint=None),
     'Kovari.ILane.leftBreak3DsPartly(): not enough arguments'),
    (lambda: _Lane().distToStartPointWithSegmIndex(QPointF(), 1, segmIndex=2),
     "Kovari.ILane.distToStartPointWithSegmIndex(): got multiple values for keyword argument 'segmIndex'."),
    (lambda: Kovari.KovaPlugin('a', name='b'),
     "Kovari.KovaPlugin(): got multiple values for keyword argument 'name'."),
    (lambda: Kovari.KovaPlugin('a', 'b', 'c', 'd', 'e', 'f'), 'Kovari.KovaPlugin(): too many arguments'),
]


@pytest.mark.parametrize('call,text', ERRORS, ids=[t for _, t in ERRORS])
def test_count_and_keyword_errors(call, text):
    with pytest.raises(TypeError) as raised:
        call()
    assert str(raised.value) == text


# A value no signature accepts: the message names the function and lists every signature it has.
WRONG_ARGUMENTS = [
    (lambda: Kovari.m2p('x'), 'Kovari.m2p', ['Kovari.m2p(float)']),
    (lambda: Kovari.NetInterface().findLaneConnector('x'), 'Kovari.NetInterface.findLaneConnector',
     ['Kovari.NetInterface.findLaneConnector(int)', 'Kovari.NetInterface.findLaneConnector(int, int)']),
    (lambda: _BusLine().setDesirSpeed('fast'), 'Kovari.IBusLine.setDesirSpeed',
     ['Kovari.IBusLine.setDesirSpeed(float, Kovari.UnitOfMeasure = Kovari.UnitOfMeasure.Default)']),
    (lambda: _simu.getVehisStatus('latest'), 'Kovari.SimuInterface.getVehisStatus',
     ['Kovari.SimuInterface.getVehisStatus(int = 0, Kovari.UnitOfMeasure = Kovari.UnitOfMeasure.Default)']),
    (lambda: Kovari.KovariFactory().build('plugin'), 'Kovari.KovariFactory.build',
     ['Kovari.KovariFactory.build(Kovari.KovaPlugin, typing.Dict[str, PySide2.QtCore.QJsonValue] = Default(QJsonObject))']),
    (lambda: Kovari.objreal('x'), 'Kovari.objreal',
     ['Kovari.objreal()', 'Kovari.objreal(float)']),
    (lambda: Kovari.Online.SimuConfig(Kovari.Online.VehiclePosition()), 'Kovari.Online.SimuConfig',
     ['Kovari.Online.SimuConfig()', 'Kovari.Online.SimuConfig(Kovari.Online.SimuConfig)']),
    # An int where only a float is taken: refused like any wrong type, though Python's types would
    # let an int stand for a float.
    (lambda: _simu.queueRecently(1, 2, 3), 'Kovari.SimuInterface.queueRecently',
     ['Kovari.SimuInterface.queueRecently(int, float, int, Kovari.UnitOfMeasure = Kovari.UnitOfMeasure.Default)']),
]


# Functions with list parameters: the search for the signature that fits compares a value with a
# subscripted type (List[QPointF]).
WRONG_LIST_ARGUMENTS = [
    (lambda: Kovari.NetInterface().createLinkWithLaneWidth('x', 'y'), 'Kovari.NetInterface.createLinkWithLaneWidth'),
    (lambda: Kovari.NetInterface().createConnector('a', 'b', 'c', 'd'), 'Kovari.NetInterface.createConnector'),
    (lambda: Kovari.ISignalPhase().setColorList('x'), 'Kovari.ISignalPhase.setColorList'),
]


@pytest.mark.parametrize('call,name', WRONG_LIST_ARGUMENTS, ids=[n for _, n in WRONG_LIST_ARGUMENTS])
def test_a_wrong_list_argument_is_a_type_error_with_nothing_on_standard_output(capfd, call, name):
    capfd.readouterr()
    with pytest.raises(TypeError, match="'%s' called with wrong argument types" % name):
        call()
    assert capfd.readouterr().out == ''


@pytest.mark.parametrize('call,name,signatures', WRONG_ARGUMENTS, ids=[n for _, n, _ in WRONG_ARGUMENTS])
def test_wrong_argument_lists_the_supported_signatures(call, name, signatures):
    with pytest.raises(TypeError) as raised:
        call()
    lines = str(raised.value).splitlines()
    assert lines[0] == "'%s' called with wrong argument types:" % name
    assert lines[2] == 'Supported signatures:'
    assert sorted(line.strip() for line in lines[3:]) == sorted(signatures)


def test_abstract_class_names_itself_in_quotes():
    with pytest.raises(NotImplementedError, match=r"^'IConnector' represents a C\+\+ abstract class"):
        Kovari.IConnector()


# inspect.signature of a function with several forms: one signature every form fits (the parameters
# all forms begin with, then *args, and **kwargs where a later parameter has a default), with each
# form kept in `overloads`. Plain functions are as the runtime gives them.
INSPECTED = [
    (Kovari.NetInterface.findLaneConnector, '(self, *args) -> Kovari.ILaneConnector',
     {'(self, id: int) -> Kovari.ILaneConnector',
      '(self, fromLaneId: int, toLaneId: int) -> Kovari.ILaneConnector'}),
    (Kovari.CustomerSimulator.calcAcce, '(self, pIVehicle: Kovari.IVehicle, acce: float, *args) -> bool', None),
    (Kovari.PyCustomerSimulator().calcAcce, '(self, pIVehicle: Kovari.IVehicle, acce: float, *args) -> bool', None),
    (Kovari.objint, '(self, *args) -> None', {'(self) -> None', '(self, v: int) -> None'}),
    (Kovari.m2p, '(value: float) -> float', None),
]


@pytest.mark.parametrize('function,shared,forms', INSPECTED, ids=[str(f) for f, _, _ in INSPECTED])
def test_inspect_signature_of_every_kind_of_function(function, shared, forms):
    signature = inspect.signature(function)
    assert str(signature) == shared
    overloads = getattr(signature, 'overloads', None)
    if overloads is None:
        assert forms is None
        return
    assert len(overloads) >= 2 and list(signature) == overloads and signature[0] == overloads[0]
    if forms is not None:
        assert {str(form) for form in overloads} == forms
    # Whatever one form takes, the shared signature takes too.
    for form in overloads:
        values = [None] * sum(p.kind == p.POSITIONAL_OR_KEYWORD for p in form.parameters.values())
        form.bind(*values)
        signature.bind(*values)


def test_every_function_of_the_module_has_a_signature_inspect_reads():
    unreadable = []
    for owner in [Kovari] + [c for c in vars(Kovari).values() if inspect.isclass(c) and c.__module__ == 'Kovari']:
        for name, attr in vars(owner).items():
            if inspect.isroutine(attr) and not name.startswith('__'):
                try:
                    inspect.signature(attr)
                except (TypeError, ValueError) as error:
                    unreadable.append('%s.%s: %s' % (owner.__name__, name, error))
    assert unreadable == []
