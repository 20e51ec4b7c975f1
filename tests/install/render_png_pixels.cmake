# What examples/render-png draws, as the picture's size and X,Y=RRGGBB pixels.
#
# The plot (400 x 300 at 0,0; margins 50, 20, 20, 40, no shadow): the data area spans
# columns 50 .. 380 and rows 20 .. 260, so x = (px - 215) / 82.5 and y = (140 - py) / 60
# over -2 .. 2. z = x * y; bilinear between pivots, the surface is exact at every
# sub-rectangle's sampled corner, a few pixels from the pixel checked; each point below
# keeps its band over that distance. Colour entry k = round((z + 4) / 8 * 1000); the map
# of 10 steps over the rainbow keys gives key n to the entries around 100 * n (1..50,
# 51..149, 150..250, 251..349, ...), and key $BBGGRR shows as RRGGBB.
#
# The legend (100 x 300 at 400,0; margins 8 top, 22 bottom, 16 left, 40 right, range
# -4 .. 4): the bar covers rows 8 .. 277, row r taking entry round((277 - r) / 269 * 1000);
# its crosshair line at z = 0 is row 142, which no pixel here lies on.
set(RENDER_PNG_SIZE 500 300)
set(RENDER_PNG_PIXELS
    2,150=F0F0F0   # the plot's surround, button face
    200,20=000000  # the data area's frame, top line
    66,33=600080   # x -1.81, y 1.78:  z -3.22, entry  97, key 1 $800060
    91,44=0012EF   # x -1.50, y 1.60:  z -2.40, entry 199, key 2 $EF1200
    347,200=006EF5 # x  1.60, y -1.00: z -1.60, entry 300, key 3 $F56E00
    297,188=00F4FF # x  0.99, y -0.80: z -0.80, entry 401, key 4 $FFF400
    231,128=18FF00 # x  0.19, y 0.20:  z  0.04, entry 505, key 5 $00FF18
    132,188=FFF600 # x -1.01, y -0.80: z  0.80, entry 601, key 6 $00F6FF
    297,44=FFC100  # x  0.99, y 1.60:  z  1.59, entry 699, key 7 $00C1FF
    338,44=FF1300  # x  1.49, y 1.60:  z  2.39, entry 798, key 8 $0013FF
    364,33=8D0000  # x  1.81, y 1.78:  z  3.22, entry 903, key 9 $00008D
    66,247=8D0000  # x -1.81, y -1.78: z  3.22, entry 903, key 9
    430,4=C0C0C0   # the legend's background above the bar
    430,30=8D0000  # bar row  30: entry 918, key 9
    430,62=FF1300  # bar row  62: entry 799, key 8
    430,150=18FF00 # bar row 150: entry 472, key 5
    430,223=0012EF # bar row 223: entry 201, key 2
    430,250=600080) # bar row 250: entry 100, key 1
