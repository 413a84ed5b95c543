"""The space trip's pinball machine, in the machine's own units (x right, y up, origin at its centre,
600 x 880): the colliders the package's panel template carries and the frame its background picture
paints, from one table so that the two always agree."""

SIZE = (600, 880)

# Static boxes: (name, centre, size).
BOXES = {
    "Collider_left": ((-290, 0), (20, 880)),
    "OuterRight": ((290, 0), (20, 880)),
    "Ceiling": ((0, 440), (600, 20)),
    "Launcher": ((245, 5), (70, 10)),
    "Bottom": ((-40, -435), (480, 20)),
}

# Static outlines in machine units: the two upper corners turn the ball into the field, the lane wall
# keeps the launch lane apart (pointed, so that nothing rests on it), the flap closes the lane a second
# after the shot and slopes into the field.
CORNER_LEFT = [(-280, 430), (-280, 300), (-180, 430)]
CORNER_RIGHT = [(280, 290), (280, 430), (180, 430)]
LANE_WALL = [(200, -425), (210, -425), (210, 245), (205, 253), (200, 245)]
FLAP = [(200, 246), (280, 290), (280, 300), (200, 256)]

# The six dividers between the seven landing slots (1, 2, 3, 10, 3, 2, 1), pointed posts at these x.
DIVIDERS = [-205, -131, -63, -19, 49, 123]
DIVIDER_Y = -390
DIVIDER_POST = [(-3, -35), (3, -35), (3, 25), (0, 35), (-3, 25)]

BARRIERS = [(-180, 230), (10, 280), (130, 170), (-80, 110), (70, 10), (-190, -30)]
BARRIER_RADIUS = 26

BALL = (235, 27)
BALL_RADIUS = 16
# The ball is light enough that the weakest shot (a force of 240 for one step) leaves the lane well
# within the second before the flap closes.
BALL_MASS = 0.005
HANDLE = (245, -60)

# Materials: the barriers' after the bonus (0) and of a fresh shot (1), the walls' and the ball's.
MATERIAL_BONUS = {"friction": 0.1, "bounciness": 0.95}
MATERIAL_FRESH = {"friction": 0.1, "bounciness": 0.75}
MATERIAL_WALL = {"friction": 0.05, "bounciness": 0.45}
MATERIAL_BALL = {"friction": 0.1, "bounciness": 0.3}


def relative(points, centre):
    return [[x - centre[0], y - centre[1]] for x, y in points]
