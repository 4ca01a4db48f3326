# Reference figures for levelling/tests/level_precision_test.cpp, by a dense least-squares
# solution with numpy (Debian python3-numpy), independent of the program's sparse factor.
# Run: /usr/bin/python3 levelling/tests/data/precision_reference.py
import numpy as np

NETWORKS = {
    "loops": (
        [("A", 50.000)],
        [("A", "P1", 1.234, 800), ("P1", "P2", 0.512, 650), ("P2", "P3", -0.873, 720),
         ("P3", "A", -0.871, 900), ("P1", "P3", -0.365, 1000), ("P3", "P4", 0.420, 500),
         ("P4", "P2", 0.455, 600)],
    ),
    "pairs": (
        [("BM1", 12.000), ("BM2", 15.123)],
        [("BM1", "Q1", 1.0012, 400), ("Q1", "BM1", -1.0005, 410), ("Q1", "Q2", 1.0503, 500),
         ("Q2", "Q1", -1.0498, 505), ("Q2", "BM2", 1.0710, 450), ("BM2", "Q2", -1.0722, 455)],
    ),
    "routes": (
        [("K1", 100.000), ("K2", 102.500), ("K3", 98.750)],
        [("K1", "R1", 0.812, 1200), ("R1", "R2", 1.011, 900), ("R2", "K2", 0.6785, 1100),
         ("R2", "R3", -2.104, 1300), ("R3", "K3", -0.9675, 1000), ("K3", "R1", 2.0605, 1500),
         ("K1", "K3", -1.2485, 2000)],
    ),
    "blunder": (
        [("K", 10.000)],
        [("K", "U1", 1.0001, 500), ("K", "U1", 1.0000, 500), ("U1", "K", -0.9999, 500),
         ("K", "U1", 1.0002, 500), ("K", "U1", 1.0300, 500), ("U1", "K", -0.9998, 500),
         ("K", "U1", 1.0001, 500), ("U1", "K", -1.0000, 500), ("K", "U1", 0.9999, 500),
         ("U1", "K", -1.0001, 500), ("K", "U1", 1.0000, 500), ("U1", "K", -1.0002, 500),
         ("U1", "U2", 0.5001, 400), ("U1", "U2", 0.4999, 400), ("U2", "U1", -0.5000, 400),
         ("U1", "U2", 0.5002, 400)],
    ),
}

for name, (known, obs) in NETWORKS.items():
    H = dict(known)
    unknown = []
    for a, b, _, _ in obs:
        for p in (a, b):
            if p not in H and p not in unknown:
                unknown.append(p)
    n, t = len(obs), len(unknown)
    A = np.zeros((n, t))
    l = np.zeros(n)
    P = np.zeros((n, n))
    for j, (a, b, dh, dist) in enumerate(obs):
        c = dh
        if b in H:
            c -= H[b]
        else:
            A[j, unknown.index(b)] += 1
        if a in H:
            c += H[a]
        else:
            A[j, unknown.index(a)] -= 1
        l[j] = c
        P[j, j] = 1 / (dist / 1000.0)
    N = A.T @ P @ A
    Q = np.linalg.inv(N)
    x = Q @ A.T @ P @ l
    v = (A @ x - l) * 1000
    r = n - t
    m0 = np.sqrt(v @ P @ v / r)
    sigma = m0 * np.sqrt(np.diag(Q))
    Qvv = np.linalg.inv(P) - A @ Q @ A.T
    redundancy = np.diag(Qvv @ P)
    standardized = v / (m0 * np.sqrt(np.diag(Qvv)))
    print(name, "r =", r, "m0 = %.9f" % m0)
    for p, h, s in zip(unknown, x, sigma):
        print("  {\"%s\", %.9f, %.6f}," % (p, h, s))
    for j in range(n):
        print("  v %.6f  std %.6f  red %.6f" % (v[j], standardized[j], redundancy[j]))
