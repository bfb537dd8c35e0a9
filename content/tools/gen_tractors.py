"""The tractors: six farm tractors from a small utility to a big four-wheel
drive, each a VehicleController with four VehicleWheels (tuned from the
vehicle package's reference tractor, springs scaled to the mass), a body of
primitives under "Chassis", the profile's mount points and the driver's seat
and limb targets, and the tractor list.

Layout of every tractor (root at the ground under its middle, facing +Z):
  Colliders/         the body's boxes
  COM, TrailerAttachPoint
  Wheels/FL..RR      WheelCollider + VehicleWheel; the object is the top of the travel
  WheelModels/FL_Model..RR_Model   the wheel slots the tyres are placed on
  Chassis            the body, with the mounts (bumperRoot, roofRoot, ...)
  ChassisOffset      the model's pivot at the rear axle, with FL_ and FR_WheelOffset

Wheel sizes: the profile lifts a wheel model as its tyre grows so that a
front tyre of radius 0.3867 x s (s = front factor x 2.5) and a rear tyre of
0.6329 x s (s = rear factor x 1.5275) always touch the ground when the
physics wheels have radii 0.387 and 0.672. So every tractor has those
physics radii, and its own size comes from its default tyre factors.
"""

import math

from cgen import add, bar, node, part, segment, write
from gen_body_items import FENDER_DROP, FENDER_X, STEERING_RADIUS

FRONT_PHYS_RADIUS = 0.387
REAR_PHYS_RADIUS = 0.672
TRAVEL = 0.25
TOP_ABOVE_RADIUS = 0.06  # the wheel object's height above its rest centre (reference tractor)


def front_radius(factor):
    return 0.38667 * factor * 2.5


def rear_radius(factor):
    return 0.63288 * factor * 1.5275


TRACTORS = [
    dict(key="Haryali", name="HARYALI 35", price=0, unlocked=True, body=[0.12, 0.45, 0.16], trim="TrimCream",
         front=0.36, rear=0.55, wheelbase=1.9, hood=(0.66, 0.5), mass=2600, speed=32, torque=190, mounts=2,
         style="rounded", grille="bars", lamps="round", seat="SeatVinyl", awd=False,
         colours=dict(roof=([0.9, 0.88, 0.78], 0.1, 0.4), rim=([0.95, 0.75, 0.1], 0.3, 0.6),
                      tire=([0.07, 0.07, 0.07], 0.0, 0.15), bumper=([0.1, 0.42, 0.15], 0.3, 0.6),
                      woofer=([0.15, 0.15, 0.17], 0.3, 0.5), silencer=([0.2, 0.2, 0.22], 0.8, 0.6))),
    dict(key="Kisan", name="KISAN 45", price=65000, unlocked=False, body=[0.72, 0.08, 0.06], trim="TrimSilver",
         front=0.4, rear=0.6, wheelbase=2.05, hood=(0.72, 0.56), mass=3000, speed=36, torque=225, mounts=3,
         style="square", grille="mesh", lamps="square", seat="SeatVinyl", awd=False,
         colours=dict(roof=([0.95, 0.95, 0.95], 0.2, 0.6), rim=([0.85, 0.85, 0.87], 0.7, 0.7),
                      tire=([0.08, 0.08, 0.08], 0.0, 0.2), bumper=([0.72, 0.08, 0.06], 0.35, 0.65),
                      woofer=([0.08, 0.08, 0.09], 0.4, 0.6), silencer=([0.85, 0.85, 0.88], 0.95, 0.85))),
    dict(key="Shakti", name="SHAKTI 50", price=120000, unlocked=False, body=[0.1, 0.25, 0.65], trim="TrimCream",
         front=0.42, rear=0.62, wheelbase=2.15, hood=(0.76, 0.6), mass=3300, speed=38, torque=250, mounts=3,
         style="rounded", grille="chrome", lamps="round", seat="SeatRed", awd=False,
         colours=dict(roof=([0.1, 0.25, 0.65], 0.3, 0.6), rim=([0.9, 0.9, 0.92], 0.5, 0.7),
                      tire=([0.07, 0.07, 0.07], 0.0, 0.15), bumper=([0.88, 0.86, 0.8], 0.3, 0.6),
                      woofer=([0.1, 0.25, 0.65], 0.4, 0.6), silencer=([0.82, 0.82, 0.85], 0.95, 0.85))),
    dict(key="Toofan", name="TOOFAN 60", price=185000, unlocked=False, body=[0.95, 0.42, 0.05], trim="TrimBlack",
         front=0.44, rear=0.65, wheelbase=2.25, hood=(0.8, 0.62), mass=3600, speed=42, torque=290, mounts=4,
         style="square", grille="bars", lamps="twin", seat="SeatVinyl", awd=False,
         colours=dict(roof=([0.08, 0.08, 0.09], 0.3, 0.5), rim=([0.08, 0.08, 0.09], 0.4, 0.6),
                      tire=([0.07, 0.07, 0.07], 0.0, 0.15), bumper=([0.95, 0.42, 0.05], 0.35, 0.65),
                      woofer=([0.95, 0.42, 0.05], 0.3, 0.6), silencer=([0.15, 0.15, 0.16], 0.7, 0.5))),
    dict(key="Gajraj", name="GAJRAJ 75", price=260000, unlocked=False, body=[0.95, 0.75, 0.08], trim="TrimBlack",
         front=0.47, rear=0.68, wheelbase=2.35, hood=(0.86, 0.66), mass=4100, speed=44, torque=335, mounts=4,
         style="rounded", grille="mesh", lamps="square", seat="SeatVinyl", awd=True,
         colours=dict(roof=([0.95, 0.75, 0.08], 0.3, 0.6), rim=([0.95, 0.75, 0.08], 0.3, 0.6),
                      tire=([0.06, 0.06, 0.06], 0.0, 0.15), bumper=([0.1, 0.1, 0.11], 0.4, 0.6),
                      woofer=([0.1, 0.1, 0.11], 0.4, 0.6), silencer=([0.85, 0.85, 0.88], 0.95, 0.85))),
    dict(key="Badshah", name="BADSHAH 90", price=350000, unlocked=False, body=[0.32, 0.03, 0.06], trim="TrimBlack",
         front=0.5, rear=0.72, wheelbase=2.45, hood=(0.9, 0.7), mass=4600, speed=48, torque=390, mounts=4,
         style="square", grille="chrome", lamps="twin", seat="SeatRed", awd=True, metallic=0.7,
         colours=dict(roof=([0.1, 0.1, 0.11], 0.6, 0.8), rim=([0.9, 0.9, 0.92], 0.9, 0.9),
                      tire=([0.05, 0.05, 0.05], 0.0, 0.2), bumper=([0.9, 0.9, 0.92], 0.95, 0.9),
                      woofer=([0.32, 0.03, 0.06], 0.6, 0.8), silencer=([0.9, 0.9, 0.92], 0.95, 0.9))),
]

SHARED_TRIMS = {
    "TrimCream": {"color": [0.9, 0.87, 0.78], "metallic": 0.2, "smoothness": 0.55},
    "TrimSilver": {"color": [0.75, 0.76, 0.78], "metallic": 0.8, "smoothness": 0.6},
    "TrimBlack": {"color": [0.07, 0.07, 0.08], "metallic": 0.3, "smoothness": 0.55},
}

LISTS = {
    "bumperProfile": "Bumpers", "roofProfile": "Roofs", "wooferProfile": "MusicSystems",
    "steeringProfile": "SteeringWheels", "silencerProfile": "Silencers", "tireList": "Tyres", "rimList": "Rims",
    "wheelSpinnerList": "WheelSpinners", "wheelLedList": "WheelLeds", "silencerAccessoriesList": "SilencerAccessories",
    "bumperAccessoriesList": "BumperAccessories", "bumperAccessoriesFlagsList": "BumperFlags",
    "bumperChainsList": "BumperChains", "frontIndicatorLightList": "FrontIndicators",
    "rearIndicatorLightList": "RearIndicators", "mudguardRodList": "MudguardRods",
}

PAINT_GROUPS = {"roofMaterials": ["RoofPaint"], "wheelMaterials": ["RimPaint"], "tireMaterials": ["TyrePaint"],
                "bumperMaterials": ["BumperPaint"], "wooferMaterials": ["WooferPaint"],
                "silencerMaterials": ["SilencerPaint"]}


def upgrade_table(price, values):
    base = max(1000, int(round(price / 120 / 500.0)) * 500)
    return [{"value": v, "upgradeCost": base * (k + 1)} for k, v in enumerate(values)]


def lamp(kind, pos, rot=(0, 0, 0), light=None, parts=None):
    comps = {"VehicleLight": {"lightType": kind}}
    return node(pos=pos, rot=list(rot), parts=parts, light=light, components=comps)


def tractor(t):
    k = t["key"]
    body = k + "_Body"
    trim = t["trim"]
    Rf, Rr = front_radius(t["front"]), rear_radius(t["rear"])
    zR = -0.95
    zF = zR + t["wheelbase"]
    front_x = 0.6 + 0.05 * t["front"] / 0.4
    hood_w, hood_h = t["hood"]
    fender_r = Rr + 0.1
    fender_top = Rr + fender_r
    seat_y = fender_top + 0.12
    seat_z = zR - 0.1
    roof_root = [0, fender_top + FENDER_DROP, zR + 0.1]
    hood_bottom = max(2 * Rf + 0.08, 0.75)
    hood_top = hood_bottom + hood_h
    hood_back = zR + 0.5
    hood_front = zF + 0.5
    hood_len = hood_front - hood_back
    hood_mid = (hood_back + hood_front) / 2
    foot_y = seat_y - 0.62
    rounded = t["style"] == "rounded"

    p = []  # the body mesh (one mesh, a sub-mesh per material)
    # Bonnet, engine and frame.
    if rounded:
        p.append(part("roundedBox", body, pos=[0, (hood_bottom + hood_top) / 2, hood_mid],
                      size=[hood_w, hood_h, hood_len], radius=0.12, segments=4))
    else:
        p.append(part("wedge", body, pos=[0, (hood_bottom + hood_top) / 2, hood_mid], size=[hood_w, hood_h, hood_len],
                      taper=0.94, drop=0.08))
        p.append(part("box", trim, pos=[0, hood_top - 0.03, hood_mid - 0.1], size=[hood_w * 0.3, 0.03, hood_len * 0.8]))
    for s in (-1, 1):
        p.append(part("box", trim, pos=[s * (hood_w / 2 + 0.002), hood_top - 0.12, hood_mid], size=[0.006, 0.05, hood_len * 0.9]))
        # Engine side vents.
        for v in range(4):
            p.append(part("box", "GrilleBlack", pos=[s * (hood_w / 2 + 0.003), hood_bottom + 0.12 + 0.07 * v,
                                                     hood_front - 0.35], size=[0.006, 0.035, 0.3]))
    p.append(part("box", "EngineGrey", pos=[0, hood_bottom - 0.14, hood_mid + 0.05], size=[hood_w * 0.6, 0.34, hood_len - 0.1]))
    p.append(part("box", "SteelDark", pos=[0, hood_bottom - 0.3, (zR + hood_front) / 2], size=[0.42, 0.22, hood_front - zR]))
    # Grille.
    gz = hood_front + 0.005
    p.append(part("box", "GrilleBlack", pos=[0, (hood_bottom + hood_top) / 2 - 0.02, gz], size=[hood_w * 0.82, hood_h * 0.8, 0.02]))
    if t["grille"] == "bars":
        for i in range(6):
            p.append(part("box", trim, pos=[0, hood_bottom + 0.08 + i * (hood_h * 0.8) / 6, gz + 0.012],
                          size=[hood_w * 0.8, 0.02, 0.012]))
    elif t["grille"] == "chrome":
        p.append(part("roundedBox", "Chrome", pos=[0, (hood_bottom + hood_top) / 2 - 0.02, gz + 0.006],
                      size=[hood_w * 0.86, hood_h * 0.84, 0.02], radius=0.02, segments=2))
        p.append(part("box", "GrilleBlack", pos=[0, (hood_bottom + hood_top) / 2 - 0.02, gz + 0.012],
                      size=[hood_w * 0.78, hood_h * 0.76, 0.012]))
        for i in range(5):
            p.append(part("box", "Chrome", pos=[-hood_w * 0.32 + i * hood_w * 0.16, (hood_bottom + hood_top) / 2 - 0.02,
                                                gz + 0.02], size=[0.012, hood_h * 0.72, 0.01]))
    else:  # mesh
        for i in range(8):
            p.append(part("box", "SteelGrey", pos=[-hood_w * 0.35 + i * hood_w * 0.1, (hood_bottom + hood_top) / 2 - 0.02,
                                                   gz + 0.012], size=[0.008, hood_h * 0.72, 0.008]))
        for i in range(5):
            p.append(part("box", "SteelGrey", pos=[0, hood_bottom + 0.08 + i * hood_h * 0.16, gz + 0.014],
                          size=[hood_w * 0.78, 0.008, 0.008]))
    # Badge.
    p.append(part("cylinder", "Chrome", pos=[0, hood_top - 0.1, gz + 0.02], rot=[90, 0, 0], radius=0.05, height=0.02,
                  segments=20))
    # Front axle, front weights, radiator cap.
    p.append(part("box", "SteelDark", pos=[0, Rf + 0.02, zF], size=[2 * front_x - 0.2, 0.12, 0.14]))
    p.append(part("box", "SteelDark", pos=[0, Rf + 0.14, zF], size=[0.3, 0.22, 0.24]))
    p.append(part("box", "SteelDark", pos=[0, hood_bottom - 0.15, hood_front + 0.2], size=[0.6, 0.26, 0.3]))
    for i in range(4):
        p.append(part("roundedBox", "EngineGrey", pos=[-0.225 + i * 0.15, hood_bottom - 0.15, hood_front + 0.38],
                      size=[0.13, 0.3, 0.08], radius=0.02, segments=1))
    p.append(part("cylinder", "Chrome", pos=[0, hood_top + 0.015, hood_front - 0.25], radius=0.035, height=0.04, segments=12))
    if t["awd"]:
        # Four-wheel drive: the front axle's differential and front mudguards
        # (short, so a wheel at full lock stays under them).
        p.append(part("sphere", "EngineGrey", pos=[0, Rf + 0.02, zF], scale=[1.0, 0.9, 1.0], radius=0.17, segments=16,
                      rings=10))
        for s in (-1, 1):
            p.append(part("arc", body, pos=[s * front_x, Rf, zF], outerRadius=Rf + 0.11, innerRadius=Rf + 0.08,
                          width=0.42, startAngle=-32, endAngle=42, segments=12))
            p.append(bar("SteelDark", [s * (front_x - 0.16), Rf + 0.08, zF], [s * (front_x - 0.16), Rf + Rf * 0.9, zF], 0.02))
    # Fuel tank and dashboard.
    dash_z = hood_back - 0.02
    p.append(part("cylinder", body, pos=[0, hood_top - 0.12, hood_back + 0.22], rot=[90, 0, 0], radius=0.17,
                  height=0.42, segments=24))
    p.append(part("roundedBox", body, pos=[0, hood_top + 0.05, dash_z], size=[hood_w * 0.85, 0.36, 0.2], radius=0.06,
                  segments=3))
    p.append(part("box", "BlackPlastic", pos=[0, hood_top + 0.18, dash_z - 0.1], size=[hood_w * 0.7, 0.14, 0.02]))
    for x in (-0.12, 0.12):
        p.append(part("cylinder", "Chrome", pos=[x, hood_top + 0.18, dash_z - 0.112], rot=[90, 0, 0], radius=0.045,
                      height=0.01, segments=16))
        p.append(part("cylinder", "FlagWhite", pos=[x, hood_top + 0.18, dash_z - 0.118], rot=[90, 0, 0], radius=0.038,
                      height=0.004, segments=16))
    # Rear body: transmission between the wheels, deck and seat.
    p.append(part("box", "EngineGrey", pos=[0, Rr, zR], size=[1.1, 0.36, 0.42]))  # rear axle housing
    # The housing under the seat stops behind the driver's knees; in front of
    # it is the footwell: a floor and a low tunnel the legs straddle.
    well_back, well_front = zR + 0.22, hood_back + 0.05
    p.append(part("roundedBox", body, pos=[0, (0.45 + fender_top) / 2, (zR - 0.45 + well_back) / 2],
                  size=[0.9, fender_top - 0.45, well_back - (zR - 0.45)], radius=0.05, segments=2))
    p.append(part("roundedBox", body, pos=[0, (hood_bottom - 0.25 + foot_y + 0.16) / 2, (well_back + well_front) / 2],
                  size=[0.22, foot_y + 0.16 - (hood_bottom - 0.25), well_front - well_back], radius=0.04, segments=2))
    p.append(part("box", "SteelDark", pos=[0, foot_y - 0.02, (well_back + well_front) / 2],
                  size=[0.95, 0.03, well_front - well_back]))
    p.append(part("box", "SteelDark", pos=[0, fender_top + 0.02, zR - 0.25], size=[1.0, 0.04, 0.5]))  # deck
    # Footplates on both sides, with a tread.
    for s in (-1, 1):
        p.append(part("box", "SteelDark", pos=[s * 0.5, foot_y, zR + 0.75], size=[0.38, 0.03, 0.85]))
        for i in range(5):
            p.append(part("box", "SteelGrey", pos=[s * 0.5, foot_y + 0.018, zR + 0.4 + i * 0.17],
                          size=[0.34, 0.008, 0.03]))
        p.append(bar("SteelDark", [s * 0.32, foot_y, zR + 0.35], [s * 0.32, Rr + 0.1, zR + 0.25], 0.03))
    # Mudguards over the rear wheels, with their flat outer skirts and tail lamp housings.
    for s in (-1, 1):
        p.append(part("arc", body, pos=[s * FENDER_X, Rr, zR], outerRadius=fender_r + 0.02, innerRadius=fender_r - 0.01,
                      width=0.56, startAngle=-85, endAngle=78, segments=24))
        p.append(part("arc", trim, pos=[s * (FENDER_X - 0.29), Rr, zR], outerRadius=fender_r + 0.025,
                      innerRadius=0.3, width=0.02, startAngle=-85, endAngle=78, segments=24))
        p.append(part("box", "SteelDark", pos=[s * 0.55, Rr + fender_r * 0.6, zR - 0.1], size=[0.1, 0.3, 0.4]))
    # Seat: cushion, back, springs.
    seat_mat = t["seat"]
    p.append(part("roundedBox", seat_mat, pos=[0, seat_y - 0.05, seat_z], size=[0.5, 0.1, 0.45], radius=0.04, segments=3))
    p.append(part("roundedBox", seat_mat, pos=[0, seat_y + 0.22, seat_z - 0.26], rot=[-12, 0, 0], size=[0.5, 0.45, 0.09],
                  radius=0.04, segments=3))
    p.append(part("cylinder", "SteelDark", pos=[0, seat_y - 0.09 - (seat_y - 0.09 - fender_top) / 2, seat_z],
                  radius=0.05, height=max(0.05, seat_y - 0.09 - fender_top + 0.1), segments=12))
    # Roof-post sockets on the mudguards (the roofs' posts drop into them).
    for s in (-1, 1):
        for pz in (0.38, -0.62):
            z = roof_root[2] + pz
            dz = z - zR
            y = Rr + math.sqrt(max(0.0, (fender_r + 0.02) ** 2 - dz * dz))
            p.append(part("cylinder", "SteelDark", pos=[s * 0.62, y + 0.04, z], radius=0.045, height=0.1, segments=12))
    # Steering column.
    steer_pos = [0, seat_y + 0.46, seat_z + 0.45]
    p.append(segment("cylinder", "BlackPlastic", [0, hood_top + 0.15, dash_z], add(steer_pos, [0, -0.1, 0.06]),
                     radius=0.035, segments=12))
    # Pedals: clutch on the left, brake on the right, throttle lever on the dash.
    pedal_z = seat_z + 0.52
    pedal_y = foot_y + 0.1
    for s in (-1, 1):
        p.append(segment("cylinder", "SteelDark", [s * 0.2, foot_y + 0.02, pedal_z - 0.1], [s * 0.22, pedal_y, pedal_z],
                         radius=0.015, segments=8))
        p.append(part("box", "Rubber", pos=[s * 0.22, pedal_y, pedal_z + 0.01], rot=[-40, 0, 0], size=[0.09, 0.02, 0.12]))
    # Rear: hitch and three-point linkage.
    p.append(part("box", "SteelDark", pos=[0, 0.62, zR - 0.55], size=[0.2, 0.12, 0.45]))
    for s in (-1, 1):
        p.append(bar("SteelDark", [s * 0.3, Rr - 0.1, zR - 0.2], [s * 0.35, 0.45, zR - 0.85], 0.03))
        p.append(bar("SteelDark", [s * 0.15, Rr + 0.3, zR - 0.2], [s * 0.1, Rr + 0.05, zR - 0.75], 0.025))

    chassis_children = {}
    # Built-in lamps: headlights in the grille or on the bonnet sides, tail and indicator lamps.
    lamp_y = hood_bottom + hood_h * 0.45
    head_parts_round = [part("cylinder", "Chrome", rot=[90, 0, 0], radius=0.085, height=0.06, segments=20),
                        part("cylinder", "HeadlightLens", pos=[0, 0, 0.032], rot=[90, 0, 0], radius=0.072, height=0.008,
                             segments=20)]
    head_parts_square = [part("roundedBox", "BlackPlastic", size=[0.2, 0.11, 0.05], radius=0.015, segments=2),
                         part("box", "HeadlightLens", pos=[0, 0, 0.026], size=[0.18, 0.09, 0.006])]
    head_parts_twin = [part("box", "BlackPlastic", size=[0.24, 0.1, 0.05]),
                       part("cylinder", "HeadlightLens", pos=[-0.06, 0, 0.026], rot=[90, 0, 0], radius=0.04,
                            height=0.006, segments=16),
                       part("cylinder", "HeadlightLens", pos=[0.06, 0, 0.026], rot=[90, 0, 0], radius=0.04,
                            height=0.006, segments=16)]
    heads = {"round": head_parts_round, "square": head_parts_square, "twin": head_parts_twin}[t["lamps"]]
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        hx = s * (hood_w / 2 - 0.14)
        chassis_children["HeadLamp" + side] = lamp("HeadLight", [hx, lamp_y, gz + 0.03], light={
            "type": "spot", "color": [1, 0.96, 0.86, 1], "intensity": 0, "range": 50, "spotAngle": 90},
            parts=heads)
        chassis_children["HighBeam" + side] = lamp("HighBeamHeadLight", [hx, lamp_y, gz + 0.06], light={
            "type": "spot", "color": [1, 1, 0.95, 1], "intensity": 0, "range": 100, "spotAngle": 45})
        back_z = zR - fender_r * 0.85
        back_y = Rr + fender_r * 0.5
        chassis_children["TailLamp" + side] = lamp("BrakeLight", [s * (FENDER_X + 0.18), back_y, back_z], rot=(0, 180, 0),
                                                   light={"type": "point", "color": [1, 0.1, 0.05, 1], "intensity": 0,
                                                          "range": 3},
                                                   parts=[part("box", "BrakeRed", size=[0.12, 0.08, 0.03])])
        chassis_children["Indicator" + side] = lamp("Indicator", [s * (hood_w / 2 - 0.05), hood_top - 0.06, gz + 0.01],
                                                    light={"type": "point", "color": [1, 0.55, 0.1, 1], "intensity": 0,
                                                           "range": 2.5},
                                                    parts=[part("sphere", "IndicatorAmber", scale=[1, 0.8, 0.6],
                                                                radius=0.035, segments=12, rings=6)])
        chassis_children["ReverseLamp" + side] = lamp("ReverseLight", [s * (FENDER_X + 0.06), back_y, back_z - 0.01],
                                                      rot=(0, 180, 0), light={"type": "spot", "color": [1, 1, 1, 1],
                                                                              "intensity": 0, "range": 12,
                                                                              "spotAngle": 80},
                                                      parts=[part("box", "FlagWhite", size=[0.06, 0.06, 0.02])])
    # The profile's real-time light follows the low beam.
    chassis_children["Headlight"] = node(pos=[0, lamp_y + 0.05, gz + 0.1], rot=[8, 0, 0], light={
        "type": "spot", "color": [1, 0.95, 0.85, 1], "intensity": 1.6, "range": 35, "spotAngle": 70, "enabled": False})

    # Mounts. Each hangs on the body so it moves with it.
    chassis_children["BumperRoot"] = node(pos=[0, hood_bottom - 0.12, hood_front + 0.5])
    chassis_children["RoofRoot"] = node(pos=roof_root)
    chassis_children["SteeringRoot"] = node(pos=steer_pos, rot=[-35, 0, 0], children={
        # The grips on the rim, where the driver's hands go; they turn with the wheel mount.
        "LeftGrip": node(pos=[-STEERING_RADIUS, 0.015, 0.02], rot=[0, 0, 25]),
        "RightGrip": node(pos=[STEERING_RADIUS, 0.015, 0.02], rot=[0, 0, -25]),
    })
    mounts = [[0.26, hood_top, hood_front - 0.3], [-0.26, hood_top, hood_front - 0.3],
              [0.26, hood_top, hood_back + 0.45], [-0.26, hood_top, hood_back + 0.45]][: t["mounts"]]
    for i, m in enumerate(mounts):
        chassis_children["SilencerRoot%d" % i] = node(pos=m)
    chassis_children["PlayerRoot"] = node(pos=[0, seat_y, seat_z])
    chassis_children["LeftPedal"] = node(pos=[-0.22, pedal_y + 0.03, pedal_z - 0.02], rot=[-40, 0, 0])
    chassis_children["RightPedal"] = node(pos=[0.22, pedal_y + 0.03, pedal_z - 0.02], rot=[-40, 0, 0])

    chassis = node(parts=p, children=chassis_children)

    # Wheels: physics and models.
    m = t["mass"]
    spring_scale = m / 3800.0
    forward = {"extremumSlip": 0.3, "extremumValue": 1.0, "asymptoteSlip": 0.8, "asymptoteValue": 0.75, "stiffness": 1.0}
    sideways = {"extremumSlip": 0.25, "extremumValue": 0.95, "asymptoteSlip": 0.6, "asymptoteValue": 0.75,
                "stiffness": 1.0}
    wheels, models = {}, {}
    corners = [("FL", -front_x, zF, True), ("FR", front_x, zF, True), ("RL", -FENDER_X, zR, False),
               ("RR", FENDER_X, zR, False)]
    for name, x, z, front in corners:
        phys = FRONT_PHYS_RADIUS if front else REAR_PHYS_RADIUS
        vis = Rf if front else Rr
        wheels[name] = node(pos=[x, phys + TOP_ABOVE_RADIUS, z], components={
            "WheelCollider": {"radius": phys, "suspensionDistance": TRAVEL, "mass": 45 if front else 140,
                              "suspensionSpring": {"spring": round((110000 if front else 180000) * spring_scale),
                                                   "damper": round((9000 if front else 14000) * spring_scale),
                                                   "targetPosition": 0.5},
                              "forwardFriction": forward, "sidewaysFriction": sideways},
            "VehicleWheel": {"wheelModel": "WheelModels/%s_Model" % name, "canSteer": front, "canHandbrake": not front,
                             "canPower": (not front) or t["awd"]}})
        # The model's placeholder wheel, drawn until the profile places the tyres.
        models[name + "_Model"] = node(pos=[x, vis, z], parts=[
            part("cylinder", "Rubber", rot=[0, 0, 90], radius=vis, height=0.3 if front else 0.42, segments=24)])

    pivot = [0, Rr, zR]
    offset = node(pos=pivot, children={
        "FL_WheelOffset": node(pos=[-front_x, Rf - Rr, zF - zR]),
        "FR_WheelOffset": node(pos=[front_x, Rf - Rr, zF - zR]),
    })

    colliders = {
        "Hood": node(pos=[0, (hood_bottom - 0.35 + hood_top) / 2, (hood_back + hood_front + 0.5) / 2], colliders=[
            {"type": "box", "size": [hood_w + 0.1, hood_top - hood_bottom + 0.35, hood_front + 0.5 - hood_back]}]),
        "Cab": node(pos=[0, (0.45 + seat_y + 0.45) / 2, zR], colliders=[
            {"type": "box", "size": [2 * FENDER_X + 0.55, seat_y + 0.45 - 0.45, 2 * fender_r]}]),
    }

    values = [0.05, 0.1, 0.15, 0.2, 0.25, 0.3]
    col = t["colours"]

    def paint(c):
        rgb, metal, smooth = c
        return {"color": rgb, "metalic": metal, "roughness": smooth}

    profile = {
        "vehicleName": t["name"], "vehicleCost": t["price"], "isUnlocked": t["unlocked"],
        "bumperRoot": "Chassis/BumperRoot", "roofRoot": "Chassis/RoofRoot", "steeringRoot": "Chassis/SteeringRoot",
        "silencerRoot": ["Chassis/SilencerRoot%d" % i for i in range(len(mounts))],
    }
    profile.update(LISTS)
    profile.update({"engineSoundList": "EngineSounds", "hornSoundList": "Horns"})
    profile.update({
        "defaultRoofColor": paint(col["roof"]), "defaultRimColor": paint(col["rim"]),
        "defaultTireColor": paint(col["tire"]), "defaultBumperColor": paint(col["bumper"]),
        "defaultWooferColor": paint(col["woofer"]), "defaultSilencerColor": paint(col["silencer"]),
    })
    profile.update(PAINT_GROUPS)
    profile.update({
        "upgradeSpeedLvls": upgrade_table(t["price"], values),
        "upgradeHandlingLvls": upgrade_table(t["price"], values),
        "upgradeBrakingLvls": upgrade_table(t["price"], values),
        "playerRoot": "Chassis/PlayerRoot",
        "leftHandIK": "Chassis/SteeringRoot/LeftGrip", "rightHandIK": "Chassis/SteeringRoot/RightGrip",
        "leftLegIK": "Chassis/LeftPedal", "rightLegIK": "Chassis/RightPedal",
        "defaultEngineClip": {"Haryali": 0, "Kisan": 0, "Shakti": 2, "Toofan": 2, "Gajraj": 3, "Badshah": 3}[k],
        "rotAngle": -12,
        "realtime_headlight": "Chassis/Headlight",
        "defaultWheelScaleFront": t["front"], "defaultWheelWidthFront": 1.0,
        "defaultWheelScaleRear": t["rear"], "defaultWheelWidthRear": 1.0,
    })

    controller = {
        "FrontLeftWheelCollider": "Wheels/FL", "FrontRightWheelCollider": "Wheels/FR",
        "RearLeftWheelCollider": "Wheels/RL", "RearRightWheelCollider": "Wheels/RR",
        "FrontLeftWheelTransform": "WheelModels/FL_Model", "FrontRightWheelTransform": "WheelModels/FR_Model",
        "RearLeftWheelTransform": "WheelModels/RL_Model", "RearRightWheelTransform": "WheelModels/RR_Model",
        "chassis": "Chassis", "COM": "COM", "trailerAttachPoint": "TrailerAttachPoint",
        "engine": {"maxEngineTorque": t["torque"], "minEngineRPM": 800, "maxEngineRPM": 2600},
        "maxspeed": t["speed"], "brakeTorque": round(10000 * spring_scale), "handbrakeTorque": round(16000 * spring_scale),
        "wheelType": "AWD" if t["awd"] else "RWD", "rotAngle": -12,
        "engineClipIdle": "engine_diesel_idle", "engineClipHigh": "engine_diesel_running", "hornClip": "horn_classic",
    }

    return node(tag="Player", components={
        "Rigidbody": {"mass": m, "angularDrag": 0.05},
        "VehicleController": controller,
        "VehicleProfile": profile,
    }, children={
        "Colliders": node(children=colliders),
        "COM": node(pos=[0, 0.85 + 0.05 * (Rr - 0.6), zR + t["wheelbase"] * 0.38]),
        "TrailerAttachPoint": node(pos=[0, 0.62, zR - 0.8]),
        "Wheels": node(children=wheels),
        "WheelModels": node(children=models),
        "Chassis": chassis,
        "ChassisOffset": offset,
    })


def main():
    order = []
    for t in TRACTORS:
        name = "Tractor_" + t["key"]
        order.append(name)
        mats = {t["key"] + "_Body": {"color": t["body"], "metallic": t.get("metallic", 0.35), "smoothness": 0.65}}
        doc = {"materials": mats, "templates": {name: tractor(t)}}
        write("tractors/%s.json" % t["key"].lower(), doc,
              "%s: %s coins%s. Generated by tools/gen_tractors.py." %
              (t["name"], t["price"], ", owned from the start" if t["unlocked"] else ""))
    write("tractors/tractor_list.json", {"materials": SHARED_TRIMS,
                                          "vehicleLists": {"Tractors": {"vehicleTemplates": order}}},
          "The tractor list (a tractor's position is its index everywhere) and the trims\n"
          "several tractors share. Generated by tools/gen_tractors.py.")


if __name__ == "__main__":
    main()
