[Version] 2.0
# GHZ S MA R 50
[Number of Ports] 1
1 0.5 10
[End]
