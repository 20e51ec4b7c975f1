# What examples/render-png draws, as the picture's size and X,Y=RRGGBB pixels.
set(RENDER_PNG_SIZE 500 300)
set(RENDER_PNG_PIXELS
    2,150=F0F0F0   # the chart's surround, button face
    200,150=FFFFFF # its data area
    450,15=C0C0C0  # the legend's scale background above the colours
    450,100=FF1300 # the legend bar at about 3.2: the band of entries 750..850
    450,200=600080) # at about -4.2: the band of entries 51..149
